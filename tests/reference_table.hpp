// Reading the tests' reference tables in tests/data: tab- or space-separated text, with lines
// of comment (from '#') and a header line (starting with "jd_tt") before the rows.
#ifndef ASTREKON_TESTS_REFERENCE_TABLE_HPP
#define ASTREKON_TESTS_REFERENCE_TABLE_HPP

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace astrekon::testing {

// The rows of the reference table at `path`, each read from its fields by `read(fields, row)`
// (fields is the line as a stream); comments, the header and empty lines are skipped.  An
// absent file gives no rows, which the tests' row counts then catch.
template <typename Row, typename Read>
std::vector<Row> read_reference_table(const std::string& path, Read read) {
  std::ifstream in(path);
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("jd_tt", 0) == 0) continue;
    std::istringstream fields(line);
    Row row;
    read(fields, row);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace astrekon::testing

#endif
