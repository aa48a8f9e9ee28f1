/* The test plug-in: one library, built twice (VeskExtra.so for the per-user plug-in folder, where
 * the built-in plug-in words find it, and pnlkit.so for the script's folder, found through the
 * component-file table), whose classes use every entry of the interface and every host callback,
 * and leave entries out on purpose. MailClass is Counter and InfoCPU is Panel, for the words.
 *   Counter  program type: a number, commands, a function, events, reports, the statement's
 *            particles, the event pump; takes no picture.
 *   Panel    control type: draws into its host picture, counts the host's notifications,
 *            leaves 位置 and 大きさ to the picture, and hooks its window's messages: it keeps
 *            the last mouse message and swallows right-button presses while 右止め is 1.
 *   Mute     no set_vesk_class and no commands: not a Vesko plug-in, and swallows commands.
 *   Bare     no set_data: cannot be a control type.
 *   Nothing  makes no object.  Future  an interface version this ormica does not know.
 *   Short    Counter built against a shorter class record: its commands are past the end. */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "include/vesko_plugin.h"

struct vesko_object {
  const vesko_host* host;
  const vesko_picture* picture;
  char name[256];
  char answer[1024];
  long count;
  int notices;
  char message[64];
  int stop_right;
};

static vesko_object* create(void) { return calloc(1, sizeof(vesko_object)); }
static void destroy(vesko_object* o) { free(o); }
static void set_vesk_class(vesko_object* o, const vesko_host* host) { o->host = host; }

static const char* answer(vesko_object* o, const char* text) {
  snprintf(o->answer, sizeof o->answer, "%s", text);
  return o->answer;
}

static const char* answer_number(vesko_object* o, long n) {
  snprintf(o->answer, sizeof o->answer, "%ld", n);
  return o->answer;
}

/* Counter */

static int counter_set_data(vesko_object* o, const char* item, const char* value, double number, const char* raw) {
  if (strcmp(item, "オブジェクト名") == 0) {
    snprintf(o->name, sizeof o->name, "%s", value);
  } else if (strcmp(item, "値") == 0) {
    o->count = (long)number;
  } else if (strcmp(item, "式") == 0) {
    /* The value as written, computed again through the host. */
    o->count = atol(o->host->evaluate(raw));
  } else {
    return 1;
  }
  return 0;
}

static const char* counter_get_data(vesko_object* o, const char* item) {
  if (strcmp(item, "値") == 0) return answer_number(o, o->count);
  if (strcmp(item, "名前") == 0) return answer(o, o->name);
  return "True";
}

static int counter_run_cmd(vesko_object* o, const char* verb, const char* noun) {
  if (strstr(verb, "増やす")) {
    o->count += *noun ? atol(o->host->evaluate(noun)) : 1;
  } else if (strstr(verb, "送る")) {
    /* ⟦カウンタの「式」を「相手」に送る⟧: the に text comes from the statement. */
    char line[1024];
    snprintf(line, sizeof line, "「送る:%s→」＆%s", o->host->evaluate(noun), o->host->statement_argument("に"));
    o->host->report(0, o->host->evaluate(line), NULL, VESKO_ICON_INFORMATION);
  } else if (strstr(verb, "警告")) {
    o->host->report(701, NULL, NULL, VESKO_ICON_WARNING);
  } else if (strstr(verb, "鳴らす")) {
    char event[300];
    snprintf(event, sizeof event, "%sが鳴った時", o->name);
    if (!o->host->run_procedure(event)) o->host->report(0, "手順がありません", NULL, VESKO_ICON_INFORMATION);
  } else if (strstr(verb, "待つ")) {
    int stopped = o->host->pump_events();
    o->count = stopped ? -1 : o->count;
  } else {
    return 1;
  }
  return 0;
}

static const char* counter_run_func(vesko_object* o, const char* name, const char* arguments) {
  if (strcmp(name, "足す") == 0) return answer_number(o, o->count + atol(o->host->evaluate(arguments)));
  return "True";
}

static const vesko_plugin_class counter = {
    VESKO_PLUGIN_API_VERSION, sizeof(vesko_plugin_class), create, destroy, set_vesk_class,
    NULL, counter_set_data, counter_get_data, counter_run_cmd, counter_run_func, NULL,
};

/* Panel */

static void fill(vesko_object* o, uint32_t colour) {
  if (!o->picture) return;
  enum { side = 8 };
  uint32_t pixels[side * side];
  for (int i = 0; i < side * side; ++i) pixels[i] = colour;
  o->picture->draw_pixels(o->picture->context, 0, 0, side, side, pixels, side);
}

static int panel_set_vesk_object(vesko_object* o, const vesko_picture* picture) {
  if (picture) {
    o->picture = picture;
    fill(o, 0xFF0000FFu);
  } else {
    ++o->notices;
  }
  return 0;
}

static int panel_set_data(vesko_object* o, const char* item, const char* value, double number, const char* raw) {
  (void)number, (void)raw;
  if (strcmp(item, "オブジェクト名") == 0) snprintf(o->name, sizeof o->name, "%s", value);
  else if (strcmp(item, "色") == 0) fill(o, (uint32_t)strtoul(value, NULL, 16) | 0xFF000000u);
  else if (strcmp(item, "右止め") == 0) o->stop_right = number != 0;
  else return 1;
  return 0;
}

static const char* panel_get_data(vesko_object* o, const char* item) {
  if (strcmp(item, "名前") == 0) return answer(o, o->name);
  if (strcmp(item, "通知") == 0) return answer_number(o, o->notices);
  if (strcmp(item, "メッセージ") == 0) return answer(o, o->message);
  if (strcmp(item, "画面幅") == 0 && o->picture) return answer_number(o, o->picture->width(o->picture->context));
  return "True";
}

static int panel_run_cmd(vesko_object* o, const char* verb, const char* noun) {
  (void)o, (void)noun;
  return strstr(verb, "光る") ? 0 : 1;
}

static int panel_window_message(vesko_object* o, uint32_t message, intptr_t first, intptr_t second, intptr_t* result) {
  (void)result;
  if (message < VESKO_MESSAGE_LBUTTONDOWN || message > VESKO_MESSAGE_MBUTTONDBLCLK) return 0;
  snprintf(o->message, sizeof o->message, "%X %ld %ld,%ld", (unsigned)message, (long)first, (long)(second & 0xFFFF),
           (long)(second >> 16));
  return o->stop_right && message == VESKO_MESSAGE_RBUTTONDOWN;
}

static const vesko_plugin_class panel = {
    VESKO_PLUGIN_API_VERSION, sizeof(vesko_plugin_class), create, destroy, set_vesk_class,
    panel_set_vesk_object, panel_set_data, panel_get_data, panel_run_cmd, NULL, panel_window_message,
};

/* The classes that leave entries out. A class built against a shorter struct (an older header)
 * says so through its size: the fields past it are never read. */

static const vesko_plugin_class mute = {
    .api_version = VESKO_PLUGIN_API_VERSION, .size = sizeof(vesko_plugin_class), .create = create, .destroy = destroy};
static const vesko_plugin_class bare = {.api_version = VESKO_PLUGIN_API_VERSION, .size = sizeof(vesko_plugin_class),
                                        .create = create, .destroy = destroy, .set_vesk_class = set_vesk_class,
                                        .set_vesk_object = panel_set_vesk_object};
static vesko_object* create_nothing(void) { return NULL; }
static const vesko_plugin_class nothing = {
    .api_version = VESKO_PLUGIN_API_VERSION, .size = sizeof(vesko_plugin_class), .create = create_nothing};
static const vesko_plugin_class future = {
    .api_version = 99, .size = sizeof(vesko_plugin_class), .create = create, .destroy = destroy};
/* Counter's entries, but a size that ends before run_cmd: commands are missing. */
static const vesko_plugin_class short_counter = {
    VESKO_PLUGIN_API_VERSION, offsetof(vesko_plugin_class, run_cmd), create, destroy, set_vesk_class,
    NULL, counter_set_data, counter_get_data, counter_run_cmd, counter_run_func, NULL,
};

const vesko_plugin_class* vesko_plugin_class_named(const char* name) {
  static const struct {
    const char* name;
    const vesko_plugin_class* type;
  } classes[] = {{"Counter", &counter}, {"MailClass", &counter}, {"Panel", &panel}, {"InfoCPU", &panel}, {"Mute", &mute}, {"Bare", &bare},
                 {"Nothing", &nothing}, {"Future", &future}, {"Short", &short_counter}};
  for (size_t i = 0; i < sizeof classes / sizeof classes[0]; ++i)
    if (strcmp(classes[i].name, name) == 0) return classes[i].type;
  return NULL;
}
