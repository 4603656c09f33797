#include "shell/platform/gtk/dialogs.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "shell/platform/gtk/glib_ptr.h"

namespace vorlith::gtk {

using bridge::ArgType;
using bridge::Json;
using bridge::ReplyPtr;

namespace {

std::string optional_text(const Json& args, const char* key, const std::string& fallback) {
  const auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void add_filters(GtkFileChooser* chooser, const Json& args) {
  const auto it = args.find("filters");
  if (it == args.end() || !it->is_array()) return;
  for (const auto& item : *it) {
    if (!item.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, optional_text(item, "name", "Files").c_str());
    if (const auto exts = item.find("extensions"); exts != item.end() && exts->is_array()) {
      for (const auto& ext : *exts) {
        if (!ext.is_string()) continue;
        const auto value = ext.get<std::string>();
        if (value == "*") {
          gtk_file_filter_add_pattern(filter, "*");
          continue;
        }
        // Patterns are case-sensitive; writers' files come in both cases.
        std::string pattern = "*.";
        for (char c : value) {
          const char lower = static_cast<char>(g_ascii_tolower(c));
          const char upper = static_cast<char>(g_ascii_toupper(c));
          if (lower == upper) {
            pattern += c;
          } else {
            pattern += std::string("[") + lower + upper + "]";
          }
        }
        gtk_file_filter_add_pattern(filter, pattern.c_str());
      }
    }
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

struct PendingChooser {
  ReplyPtr reply;
  files::FileScope* scope;
  bool multiple;
  bool folder;
};

void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PendingChooser> pending(static_cast<PendingChooser*>(data));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  if (response != GTK_RESPONSE_ACCEPT) {
    pending->reply->resolve(nullptr);
    g_object_unref(dialog);
    return;
  }
  Json paths = Json::array();
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* node = names; node != nullptr; node = node->next) {
    const std::string path(static_cast<char*>(node->data));
    if (pending->folder) {
      pending->scope->grant_tree(path);
    } else {
      pending->scope->grant_file(path);
    }
    paths.push_back(path);
  }
  g_slist_free_full(names, g_free);
  if (paths.empty()) {
    pending->reply->resolve(nullptr);
  } else {
    pending->reply->resolve(pending->multiple ? paths : paths.front());
  }
  g_object_unref(dialog);
}

void run_chooser(GtkFileChooserNative* dialog, PendingChooser* pending) {
  g_signal_connect(dialog, "response", G_CALLBACK(on_chooser_response), pending);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

GtkWidget* message_box(GtkWindow* parent, GtkMessageType type, GtkButtonsType buttons, const Json& args) {
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             type, buttons, "%s", optional_text(args, "message", "").c_str());
  const auto title = optional_text(args, "title", "Vorlith");
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  return dialog;
}

}  // namespace

void register_dialog_commands(bridge::CommandRegistry& registry, files::FileScope& scope, const ParentWindow& parent) {
  registry.add({"dialog_open",
                {{"title", ArgType::String, false},
                 {"filters", ArgType::Array, false},
                 {"multiple", ArgType::Boolean, false},
                 {"directory", ArgType::Boolean, false}},
                [&scope, parent](const Json& args, const ReplyPtr& reply) {
                  const bool folder = args.value("directory", false);
                  const bool multiple = args.value("multiple", false);
                  const auto title = optional_text(args, "title", folder ? "Choose a Folder" : "Open");
                  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
                      title.c_str(), parent(),
                      folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, "_Open",
                      "_Cancel");
                  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), multiple);
                  if (!folder) add_filters(GTK_FILE_CHOOSER(dialog), args);
                  run_chooser(dialog, new PendingChooser{reply, &scope, multiple, folder});
                }});

  registry.add(
      {"dialog_save",
       {{"title", ArgType::String, false}, {"defaultName", ArgType::String, false}, {"filters", ArgType::Array, false}},
       [&scope, parent](const Json& args, const ReplyPtr& reply) {
         const auto title = optional_text(args, "title", "Save");
         GtkFileChooserNative* dialog =
             gtk_file_chooser_native_new(title.c_str(), parent(), GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
         gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
         const auto name = optional_text(args, "defaultName", "");
         if (!name.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), name.c_str());
         add_filters(GTK_FILE_CHOOSER(dialog), args);
         run_chooser(dialog, new PendingChooser{reply, &scope, false, false});
       }});

  registry.add({"dialog_message",
                {{"message", ArgType::String}, {"title", ArgType::String, false}, {"kind", ArgType::String, false}},
                [parent](const Json& args, const ReplyPtr& reply) {
                  const auto kind = optional_text(args, "kind", "info");
                  const GtkMessageType type = kind == "error"     ? GTK_MESSAGE_ERROR
                                              : kind == "warning" ? GTK_MESSAGE_WARNING
                                                                  : GTK_MESSAGE_INFO;
                  GtkWidget* dialog = message_box(parent(), type, GTK_BUTTONS_OK, args);
                  auto* pending = new ReplyPtr(reply);
                  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint, gpointer data) {
                                     std::unique_ptr<ReplyPtr> answer(static_cast<ReplyPtr*>(data));
                                     (*answer)->resolve(nullptr);
                                     gtk_widget_destroy(GTK_WIDGET(d));
                                   }),
                                   pending);
                  gtk_widget_show(dialog);
                }});

  registry.add({"dialog_confirm",
                {{"message", ArgType::String},
                 {"title", ArgType::String, false},
                 {"okLabel", ArgType::String, false},
                 {"cancelLabel", ArgType::String, false}},
                [parent](const Json& args, const ReplyPtr& reply) {
                  GtkWidget* dialog = message_box(parent(), GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, args);
                  gtk_dialog_add_button(GTK_DIALOG(dialog), optional_text(args, "cancelLabel", "Cancel").c_str(),
                                        GTK_RESPONSE_CANCEL);
                  gtk_dialog_add_button(GTK_DIALOG(dialog), optional_text(args, "okLabel", "OK").c_str(),
                                        GTK_RESPONSE_OK);
                  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
                  auto* pending = new ReplyPtr(reply);
                  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                                     std::unique_ptr<ReplyPtr> answer(static_cast<ReplyPtr*>(data));
                                     (*answer)->resolve(response == GTK_RESPONSE_OK);
                                     gtk_widget_destroy(GTK_WIDGET(d));
                                   }),
                                   pending);
                  gtk_widget_show(dialog);
                }});
}

}  // namespace vorlith::gtk
