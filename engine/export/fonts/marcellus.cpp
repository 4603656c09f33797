// Marcellus, Copyright (c) 2012 by Brian J. Bonislawsky DBA Astigmatic (AOETI),
// with Reserved Font Name "Marcellus", is licensed under the SIL Open Font
// License 1.1: the full licence is OFL-Marcellus.txt beside this file. The build
// takes the WOFF2 file from the interface's npm package @fontsource/marcellus
// (VORLITH_MARCELLUS_WOFF2, set by engine/export/CMakeLists.txt).
#include "engine/export/fonts/marcellus.h"

#include "engine/export/digest.h"

asm(".section .rodata\n"
    ".balign 16\n"
    ".globl vorlith_marcellus_woff2\n"
    "vorlith_marcellus_woff2:\n"
    ".incbin \"" VORLITH_MARCELLUS_WOFF2
    "\"\n"
    ".globl vorlith_marcellus_woff2_end\n"
    "vorlith_marcellus_woff2_end:\n"
    ".byte 0\n"
    ".previous\n");
extern "C" const char vorlith_marcellus_woff2[];
extern "C" const char vorlith_marcellus_woff2_end[];

namespace vorlith::engine::exporting {

std::string_view marcellus_woff2() {
  return std::string_view(vorlith_marcellus_woff2,
                          static_cast<std::size_t>(vorlith_marcellus_woff2_end - vorlith_marcellus_woff2));
}

std::string marcellus_font_face() {
  static const std::string rule =
      "/* Marcellus: Copyright (c) 2012 by Brian J. Bonislawsky DBA Astigmatic (AOETI), with Reserved Font Name "
      "\"Marcellus\". SIL Open Font License 1.1. */\n"
      "@font-face{font-family:\"Marcellus\";font-style:normal;font-weight:400;font-display:block;"
      "src:url(data:font/woff2;base64," +
      base64(marcellus_woff2()) + ") format(\"woff2\");}\n";
  return rule;
}

}  // namespace vorlith::engine::exporting
