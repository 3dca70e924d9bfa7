// astrekon_atlas_pack PLACES.tsv OUTPUT: writes the atlas file (places.bin) that the tool and
// the Python module map and read in place, from the text of data/places.tsv.  The build runs it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "astrekon/atlas.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: astrekon_atlas_pack PLACES.tsv OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "astrekon_atlas_pack: cannot read %s\n", argv[1]);
    return 1;
  }
  const astrekon::atlas::PackedAtlas packed = astrekon::atlas::pack_atlas(text);
  if (!packed.bytes) {
    std::fprintf(stderr, "astrekon_atlas_pack: %s\n", packed.error.c_str());
    return 1;
  }
  const std::string part = std::string(argv[2]) + ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(packed.bytes->data()),
            static_cast<std::streamsize>(packed.bytes->size()));
  out.close();
  if (!out || std::rename(part.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "astrekon_atlas_pack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
