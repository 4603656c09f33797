/*
 * Implements the platform dialogs with GTK, each one asynchronous: a request builds a native file
 * chooser or a modal message dialog, the caller's callback is moved to the heap and handed to the
 * dialog's "response" signal, and the handler frees both the dialog and the callback once it has
 * turned the GTK response into the platform's answer. open and save share add_filters and
 * run_chooser; message and confirm share message_box and run_message_box. parent_ is called again
 * for each dialog, so each one is modal to whatever window it returns at that moment.
 */
#include "shell/platform/gtk/dialogs.h"

#include <memory>
#include <string>

namespace vorlith::gtk {

namespace {

// Each platform filter becomes one GtkFileFilter. An entry of "*" is passed on as a
// match-everything pattern, and every other entry is taken as an extension without its dot.
void add_filters(GtkFileChooser* chooser, const std::vector<platform::FileFilter>& filters) {
  for (const auto& wanted : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, wanted.name.c_str());
    for (const auto& value : wanted.extensions) {
      if (value == "*") {
        gtk_file_filter_add_pattern(filter, "*");
        continue;
      }
      // Patterns are case-sensitive; writers' files come in both cases.
      std::string pattern = "*.";
      // Each letter becomes a bracket holding both cases, and other characters stay as they are:
      // "md" gives "*.[mM][dD]" and "mp3" gives "*.[mM][pP]3".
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
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

using ChooserDone = std::function<void(std::vector<std::filesystem::path>)>;

// From here on this handler owns the heap callback made by run_chooser. A cancelled or closed
// chooser answers with an empty list.
void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<ChooserDone> done(static_cast<ChooserDone*>(data));
  std::vector<std::filesystem::path> paths;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* node = names; node != nullptr; node = node->next) paths.emplace_back(static_cast<char*>(node->data));
    // The list and every name in it are newly allocated. The names are copied into paths before
    // both are freed.
    g_slist_free_full(names, g_free);
  }
  // Drops the reference that gtk_file_chooser_native_new returned, before the callback runs, so
  // the callback cannot count on the dialog still existing.
  g_object_unref(dialog);
  (*done)(std::move(paths));
}

void run_chooser(GtkFileChooserNative* dialog, ChooserDone done) {
  g_signal_connect(dialog, "response", G_CALLBACK(on_chooser_response), new ChooserDone(std::move(done)));
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

GtkWidget* message_box(GtkWindow* parent, GtkMessageType type, GtkButtonsType buttons, const std::string& message,
                       const std::string& title) {
  // The message is passed as the argument of "%s", so a percent sign in it is shown as written and
  // is not read as a format.
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             type, buttons, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  return dialog;
}

using ResponseDone = std::function<void(gint)>;

void run_message_box(GtkWidget* dialog, ResponseDone done) {
  // The unary plus turns the capture-less lambda into a plain function pointer for G_CALLBACK. The
  // dialog is destroyed before the callback runs, and the callback is freed after it returns.
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                     std::unique_ptr<ResponseDone> answer(static_cast<ResponseDone*>(data));
                     gtk_widget_destroy(GTK_WIDGET(d));
                     (*answer)(response);
                   }),
                   new ResponseDone(std::move(done)));
  gtk_widget_show(dialog);
}

}  // namespace

void GtkDialogs::open(const platform::OpenRequest& request, std::function<void(std::vector<std::filesystem::path>)> done) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      request.title.c_str(), parent_(),
      request.folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), request.multiple);
  add_filters(GTK_FILE_CHOOSER(dialog), request.filters);
  run_chooser(dialog, std::move(done));
}

void GtkDialogs::save(const platform::SaveRequest& request,
                      std::function<void(std::optional<std::filesystem::path>)> done) {
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(request.title.c_str(), parent_(), GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
  if (!request.default_name.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), request.default_name.c_str());
  add_filters(GTK_FILE_CHOOSER(dialog), request.filters);
  run_chooser(dialog, [done = std::move(done)](std::vector<std::filesystem::path> paths) {
    // A save chooser yields at most one file, so the first path is the answer and an empty list
    // means no file was chosen.
    done(paths.empty() ? std::nullopt : std::optional(paths.front()));
  });
}

void GtkDialogs::message(const platform::MessageRequest& request, std::function<void()> done) {
  // Any kind other than Error or Warning is shown as information.
  const GtkMessageType type = request.kind == platform::MessageKind::Error     ? GTK_MESSAGE_ERROR
                              : request.kind == platform::MessageKind::Warning ? GTK_MESSAGE_WARNING
                                                                               : GTK_MESSAGE_INFO;
  GtkWidget* dialog = message_box(parent_(), type, GTK_BUTTONS_OK, request.message, request.title);
  run_message_box(dialog, [done = std::move(done)](gint) { done(); });
}

void GtkDialogs::confirm(const platform::ConfirmRequest& request, std::function<void(bool)> done) {
  GtkWidget* dialog = message_box(parent_(), GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, request.message, request.title);
  // Cancel is added before OK. Any response other than OK, closing the dialog included, answers
  // false, and OK is the default response, so Enter confirms.
  gtk_dialog_add_button(GTK_DIALOG(dialog), request.cancel_label.c_str(), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), request.ok_label.c_str(), GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  run_message_box(dialog, [done = std::move(done)](gint response) { done(response == GTK_RESPONSE_OK); });
}

}  // namespace vorlith::gtk
