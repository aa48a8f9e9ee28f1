// A small shared library that the tests call through 呼び出せ: plain functions with C linkage.
#include <cstdint>
#include <cstring>

extern "C" {

int32_t vesko_test_add(int32_t a, int32_t b) { return a + b; }

}  // extern "C"
