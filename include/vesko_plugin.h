/* vesko_plugin.h - the interface between ormica and its plug-ins.
 *
 * A plug-in is a shared library that holds one or more classes. A script names a class as
 * "Project.Class": ormica opens the library Project.so (from the script's folder, then
 * $XDG_DATA_HOME/vesko/plugins, /usr/local/lib/vesko/plugins, /usr/lib/vesko/plugins), asks its
 * one exported function vesko_plugin_class_named("Class") for the class and creates objects of
 * it. Project must be letters, digits and "_" only.
 *
 * Every object answers the protocol below; every entry may be left null, and a missing entry
 * means what a failing call means to ormica (see each entry). All texts are UTF-8. A text that
 * the plug-in returns must stay valid until the next call on the same object; a text that the
 * host returns stays valid until the next call of the same host function.
 *
 * Everything runs on ormica's one thread; a plug-in must not call the host from another thread.
 */
#ifndef VESKO_PLUGIN_H
#define VESKO_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VESKO_PLUGIN_API_VERSION 1

#if defined(__GNUC__)
#define VESKO_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define VESKO_PLUGIN_EXPORT
#endif

/* The plug-in's own object; ormica never looks inside. */
typedef struct vesko_object vesko_object;

/* Icons of host->report. */
enum { VESKO_ICON_ERROR = 16, VESKO_ICON_WARNING = 48, VESKO_ICON_INFORMATION = 64 };

/* What ormica offers a plug-in (handed over once, by set_vesk_class). */
typedef struct vesko_host {
  uint32_t api_version; /* VESKO_PLUGIN_API_VERSION of the running ormica */
  /* The value of a script expression as a statement would compute it ("「a」＆B"). */
  const char* (*evaluate)(const char* text);
  /* The text the statement being executed gives a particle ("に", "で", "から" ...), as written
   * and not evaluated; "" when the statement has none. The "を" text is the noun of run_cmd. */
  const char* (*statement_argument)(const char* particle);
  /* Reports through ormica's error routine: message `number` of the message table with %1 =
   * detail, or, when text is not null, that text under that number. Returns the button chosen. */
  int (*report)(int number, const char* text, const char* detail, int icon);
  /* Raises an event: runs the script's procedure of that name when the script has one (for a
   * plug-in object named メール1, "メール1を受信した時" and the like). Returns 1 when it ran. */
  int (*run_procedure)(const char* name);
  /* Lets pending window events run during long work. Returns 1 when the script is being stopped:
   * the plug-in should then give up what it is doing. */
  int (*pump_events)(void);
} vesko_host;

/* The host picture of a control-type plug-in: a box on the script's window that the plug-in
 * draws into. Its place and size are the script's (位置, 大きさ); the plug-in hears of a change
 * through set_vesk_object(object, NULL). */
typedef struct vesko_picture {
  void* context;
  int (*width)(void* context);
  int (*height)(void* context);
  /* Copies w x h pixels (0xAARRGGBB, rows `stride` pixels apart) to x, y and repaints. */
  void (*draw_pixels)(void* context, int x, int y, int w, int h, const uint32_t* pixels, int stride);
} vesko_picture;

typedef struct vesko_plugin_class {
  uint32_t api_version; /* VESKO_PLUGIN_API_VERSION the plug-in was built with */
  uint32_t size;        /* sizeof(vesko_plugin_class) as the plug-in was built */

  /* A new object, or null when none can be made (the class is then "not available"). */
  vesko_object* (*create)(void);
  void (*destroy)(vesko_object* object);

  /* Called once after creation with the host. Missing: the class is no Vesko plug-in (the
   * object is still used). */
  void (*set_vesk_class)(vesko_object* object, const vesko_host* host);
  /* With a picture: a control-type object was given its host picture; return 0.
   * With null: after creation by word (⟦メールの送信⟧) a program-type object must refuse
   * (return nonzero, or leave the entry out), since an object that accepts is a control type
   * that cannot be used by word. For a control type null also means "the host picture changed":
   * sent after each command, after a common property was set, and when the picture is resized. */
  int (*set_vesk_object)(vesko_object* object, const vesko_picture* picture);
  /* ⟦X1の項目は値⟧: item, the value as computed, as a number, and as written. Return 0 when
   * handled, 1 when not (a control type's picture may then take it). Missing: every set is
   * refused with a report. The item "オブジェクト名" tells the object its script name. */
  int (*set_data)(vesko_object* object, const char* item, const char* value, double number, const char* raw);
  /* ⟦X1の項目⟧: the value, or "True" when the item is not handled (a control type's picture may
   * then answer it). Missing: no item is handled. */
  const char* (*get_data)(vesko_object* object, const char* item);
  /* ⟦X1の動詞⟧ or ⟦X1の名詞を動詞⟧: return 0 when handled, 1 to let ormica run the statement as
   * its own command. Missing: every command counts as handled. */
  int (*run_cmd)(vesko_object* object, const char* verb, const char* noun);
  /* ⟦X1の名前（引数）⟧ in a value: the value, or "True" when not handled; get_data is then asked
   * for "名前（引数）". Missing: get_data is always asked. */
  const char* (*run_func)(vesko_object* object, const char* name, const char* arguments);
  /* Control types only: each message of the host window, before the window handles it. The
   * numbers are VESKO_MESSAGE_* below; for mouse messages first = the VESKO_MOUSE_* bits of the
   * buttons and keys held and second = x | y << 16 in the window's client pixels; for keys
   * first = the key code (as 押したキー numbers keys) and second = the modifier bits (1 Shift,
   * 2 Ctrl, 4 Alt); for a character first = its code point; for a size second = width |
   * height << 16, for a move second = x | y << 16. Return nonzero when the plug-in handled the
   * message: the window then skips it, and no event procedure runs for it; *result is the
   * handled message's answer (0 unless set). Missing: the window is not hooked. */
  int (*window_message)(vesko_object* object, uint32_t message, intptr_t first, intptr_t second, intptr_t* result);
} vesko_plugin_class;

/* The messages of window_message. */
enum {
  VESKO_MESSAGE_MOVE = 0x0003,
  VESKO_MESSAGE_SIZE = 0x0005,
  VESKO_MESSAGE_SETFOCUS = 0x0007,
  VESKO_MESSAGE_KILLFOCUS = 0x0008,
  VESKO_MESSAGE_CLOSE = 0x0010,
  VESKO_MESSAGE_KEYDOWN = 0x0100,
  VESKO_MESSAGE_KEYUP = 0x0101,
  VESKO_MESSAGE_CHAR = 0x0102,
  VESKO_MESSAGE_MOUSEMOVE = 0x0200,
  VESKO_MESSAGE_LBUTTONDOWN = 0x0201,
  VESKO_MESSAGE_LBUTTONUP = 0x0202,
  VESKO_MESSAGE_LBUTTONDBLCLK = 0x0203,
  VESKO_MESSAGE_RBUTTONDOWN = 0x0204,
  VESKO_MESSAGE_RBUTTONUP = 0x0205,
  VESKO_MESSAGE_RBUTTONDBLCLK = 0x0206,
  VESKO_MESSAGE_MBUTTONDOWN = 0x0207,
  VESKO_MESSAGE_MBUTTONUP = 0x0208,
  VESKO_MESSAGE_MBUTTONDBLCLK = 0x0209
};
/* Buttons and keys held, in the first parameter of mouse messages. */
enum { VESKO_MOUSE_LEFT = 1, VESKO_MOUSE_RIGHT = 2, VESKO_MOUSE_SHIFT = 4, VESKO_MOUSE_CONTROL = 8, VESKO_MOUSE_MIDDLE = 16 };

/* The one function a plug-in library exports: its class of that name, or null. */
VESKO_PLUGIN_EXPORT const vesko_plugin_class* vesko_plugin_class_named(const char* class_name);

typedef const vesko_plugin_class* (*vesko_plugin_class_named_fn)(const char* class_name);

#ifdef __cplusplus
}
#endif

#endif /* VESKO_PLUGIN_H */
