/* An example plug-in: the class Greeting.Hello greets someone by name.
 *
 *   拡張オブジェクト1を作る
 *   拡張オブジェクト1のプログラムは、「Greeting.Hello」
 *   拡張オブジェクト1の相手は「花子」        set_data
 *   拡張オブジェクト1の挨拶を表示            get_data
 *   拡張オブジェクト1の繰り返し（2）を表示    run_func
 *   拡張オブジェクト1の言う                  run_cmd: a message box through the host
 *
 * Build: cc -shared -fPIC -fvisibility=hidden -I<ormica source> greeting.c -o Greeting.so, and
 * put Greeting.so beside the script or into ~/.local/share/vesko/plugins/. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "include/vesko_plugin.h"

struct vesko_object {
  const vesko_host* host;
  char name[200];
  char text[1024]; /* the text last handed back; valid until the next call */
};

static vesko_object* create(void) {
  vesko_object* o = calloc(1, sizeof *o);
  if (o) strcpy(o->name, "皆さん");
  return o;
}

static void destroy(vesko_object* o) { free(o); }

static void set_vesk_class(vesko_object* o, const vesko_host* host) { o->host = host; }

static const char* greeting(vesko_object* o) {
  snprintf(o->text, sizeof o->text, "こんにちは、%s", o->name);
  return o->text;
}

static int set_data(vesko_object* o, const char* item, const char* value, double number, const char* raw) {
  (void)number, (void)raw;
  if (strcmp(item, "相手") != 0) return 1; /* not ours: ormica reports the unknown item */
  snprintf(o->name, sizeof o->name, "%s", value);
  return 0;
}

static const char* get_data(vesko_object* o, const char* item) {
  return strcmp(item, "挨拶") == 0 ? greeting(o) : "True";
}

static int run_cmd(vesko_object* o, const char* verb, const char* noun) {
  (void)noun;
  if (!strstr(verb, "言う")) return 1; /* ormica runs the statement as its own command */
  o->host->report(0, greeting(o), NULL, VESKO_ICON_INFORMATION);
  return 0;
}

static const char* run_func(vesko_object* o, const char* name, const char* arguments) {
  if (strcmp(name, "繰り返し") != 0) return "True";
  /* The arguments arrive as written; the host computes them. */
  int times = atoi(o->host->evaluate(arguments));
  char one[sizeof o->text];
  snprintf(one, sizeof one, "%s", greeting(o));
  o->text[0] = '\0';
  for (int i = 0; i < times && strlen(o->text) + strlen(one) < sizeof o->text; ++i) strcat(o->text, one);
  return o->text;
}

static const vesko_plugin_class hello = {
    VESKO_PLUGIN_API_VERSION, sizeof(vesko_plugin_class), create, destroy, set_vesk_class,
    NULL, /* set_vesk_object: a program type draws nothing */
    set_data, get_data, run_cmd, run_func,
    NULL, /* window_message: only control types hear their window */
};

const vesko_plugin_class* vesko_plugin_class_named(const char* class_name) {
  return strcmp(class_name, "Hello") == 0 ? &hello : NULL;
}
