/*
 * Builds the escaped copy byte by byte in a single pass, so the ampersands it writes are not
 * escaped again, though text already escaped on input would be.
 */
#include "render/svg.hpp"

namespace astrekon::render {

std::string xml_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
        // fail the comparison and be dropped.
        if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n') out += ch;
        break;
    }
  }
  return out;
}

}  // namespace astrekon::render
