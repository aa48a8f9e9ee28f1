// A small shared library that the tests call through 呼び出せ: plain functions with C linkage
// that take numbers, write through output parameters, fill buffers and change structures.
#include <cstdint>
#include <cstring>

extern "C" {

int32_t vesko_test_add(int32_t a, int32_t b) { return a + b; }

// Writes twice the value through the output parameter; returns the value.
int32_t vesko_test_double_into(int32_t* out, int32_t value) {
  *out = value * 2;
  return value;
}

// Replaces the text by its ASCII letters in upper case followed by "!"; returns the old length.
int32_t vesko_test_shout(char* text) {
  const size_t length = std::strlen(text);
  for (size_t i = 0; i < length; ++i)
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
  text[length] = '!';
  text[length + 1] = '\0';
  return static_cast<int32_t>(length);
}

// Writes a name into a buffer the caller passes empty, as functions that return a text do.
int32_t vesko_test_name(char* buffer) {
  std::strcpy(buffer, "vesko");
  return 5;
}

// Adds each byte's position to it; returns the sum of the bytes as they came.
int32_t vesko_test_bytes(uint8_t* bytes, int32_t count) {
  int32_t sum = 0;
  for (int32_t i = 0; i < count; ++i) {
    sum += bytes[i];
    bytes[i] = static_cast<uint8_t>(bytes[i] + i);
  }
  return sum;
}

// x=long,y=integer,$name=16: 22 bytes without padding.
struct __attribute__((packed)) TestRecord {
  int32_t x;
  int16_t y;
  char name[16];
};

// x becomes x + y, y becomes -1, name gets "<" in front; returns the old name's length.
int32_t vesko_test_record(TestRecord* r) {
  const int32_t length = static_cast<int32_t>(strnlen(r->name, sizeof r->name));
  r->x += r->y;
  r->y = -1;
  char renamed[sizeof r->name] = "<";
  std::strncat(renamed, r->name, sizeof renamed - 2);
  std::memcpy(r->name, renamed, sizeof renamed);
  return length;
}

// !f=single,%d=double,v=long
struct __attribute__((packed)) TestInner {
  float f;
  double d;
  int32_t v;
};

// id=long,@inner=8: an id and the address of a nested structure.
struct __attribute__((packed)) TestOuter {
  int32_t id;
  TestInner* inner;
};

// Halves the floating-point members and multiplies v by ten; the outer id becomes 7. The nested
// address is then overwritten, which the caller must not follow.
int32_t vesko_test_nested(TestOuter* o) {
  if (!o || !o->inner) return -1;
  o->inner->f /= 2;
  o->inner->d /= 2;
  o->inner->v *= 10;
  o->id = 7;
  o->inner = reinterpret_cast<TestInner*>(uintptr_t{16});
  return 1;
}

}  // extern "C"
