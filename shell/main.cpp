/*
 * Runs the GTK application with the time taken at entry; any escaping std::exception is printed to
 * standard error and the process exits with 1.
 */
#include <chrono>
#include <iostream>

#include "shell/platform/gtk/application.h"

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  try {
    vorlith::gtk::Application application(start);
    return application.run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "vorlith: fatal: " << error.what() << "\n";
    return 1;
  }
}
