// Time zones from the compiled zone files (TZif, versions 1 to 4), with the closing rule that
// version 2 and later files carry as POSIX TZ text after their last listed change.
#include "astrekon/time_zone.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace astrekon {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kDay = 86400;
constexpr std::size_t kLongestFile = 1 << 20;  // the largest zone file is some 4 KB
constexpr std::size_t kLongestName = 128;

// Days from 1970-01-01 to a Gregorian date (month 1..12), for any year.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The Gregorian year of a day counted from 1970-01-01.
std::int64_t year_of_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  return yoe + era * 400 + (mp >= 10 ? 1 : 0);
}

bool leap_year(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int month_length(std::int64_t y, int m) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap_year(y) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

// The day (from 1970-01-01) on which a rule's change falls in year y.
std::int64_t rule_day(const TimeZone::Rule::When& w, std::int64_t y) {
  const std::int64_t jan1 = days_from_civil(y, 1, 1);
  if (w.kind == 'J') return jan1 + w.day - 1 + (leap_year(y) && w.day >= 60 ? 1 : 0);
  if (w.kind == 'D') return jan1 + w.day;
  const std::int64_t first = days_from_civil(y, w.month, 1);
  const int weekday = static_cast<int>(((first + 4) % 7 + 7) % 7);  // 1970-01-01: a Thursday
  int day = 1 + (w.day - weekday + 7) % 7 + 7 * (w.week - 1);
  while (day > month_length(y, w.month)) day -= 7;
  return first + day - 1;
}

// A reader of the POSIX TZ text: std offset [dst [offset] [,start[/time],end[/time]]].
struct RuleText {
  std::string_view s;
  std::size_t i = 0;

  bool at_end() const { return i >= s.size(); }
  char peek() const { return at_end() ? '\0' : s[i]; }
  bool digit() const { return peek() >= '0' && peek() <= '9'; }

  bool name(std::string& out) {
    const std::size_t from = i;
    if (peek() == '<') {
      while (!at_end() && s[i] != '>') ++i;
      if (at_end()) return false;
      out = std::string(s.substr(from + 1, i - from - 1));
      ++i;
    } else {
      while ((peek() >= 'A' && peek() <= 'Z') || (peek() >= 'a' && peek() <= 'z')) ++i;
      out = std::string(s.substr(from, i - from));
    }
    return out.size() >= 3;
  }
  bool number(int& out, int most) {
    if (!digit()) return false;
    out = 0;
    while (digit()) {
      out = out * 10 + (s[i++] - '0');
      if (out > most) return false;
    }
    return true;
  }
  // [+-]hh[:mm[:ss]] as seconds (hours up to 167, as version 3 allows for the rule times).
  bool clock(int& out) {
    int sign = 1;
    if (peek() == '+' || peek() == '-') sign = s[i++] == '-' ? -1 : 1;
    int h = 0, m = 0, sec = 0;
    if (!number(h, 167)) return false;
    if (peek() == ':' && (++i, !number(m, 59))) return false;
    if (peek() == ':' && (++i, !number(sec, 59))) return false;
    out = sign * (h * 3600 + m * 60 + sec);
    return true;
  }
  bool when(TimeZone::Rule::When& w) {
    if (peek() == 'J') {
      ++i;
      w.kind = 'J';
      if (!number(w.day, 365) || w.day < 1) return false;
    } else if (peek() == 'M') {
      ++i;
      w.kind = 'M';
      if (!number(w.month, 12) || w.month < 1 || peek() != '.') return false;
      ++i;
      if (!number(w.week, 5) || w.week < 1 || peek() != '.') return false;
      ++i;
      if (!number(w.day, 6)) return false;
    } else {
      w.kind = 'D';
      if (!number(w.day, 365)) return false;
    }
    w.time = 7200;
    if (peek() == '/') {
      ++i;
      return clock(w.time);
    }
    return true;
  }
};

// The closing rule of a TZ text, its names appended to `names`; nothing for a malformed text.
std::optional<TimeZone::Rule> parse_rule(std::string_view text, std::string& names) {
  RuleText r{text};
  TimeZone::Rule rule;
  std::string std_name, dst_name;
  int std_west = 0;
  if (!r.name(std_name) || !r.clock(std_west)) return std::nullopt;
  rule.std_offset = -std_west;
  if (!r.at_end()) {
    if (!r.name(dst_name)) return std::nullopt;
    rule.has_dst = true;
    rule.dst_offset = rule.std_offset + 3600;
    if (!r.at_end() && r.peek() != ',') {
      int dst_west = 0;
      if (!r.clock(dst_west)) return std::nullopt;
      rule.dst_offset = -dst_west;
    }
    if (r.at_end()) {  // no dates: the rule POSIX takes by default
      RuleText d{"M3.2.0,M11.1.0"};
      d.when(rule.start);
      ++d.i;
      d.when(rule.end);
    } else {
      ++r.i;
      if (!r.when(rule.start) || r.peek() != ',') return std::nullopt;
      ++r.i;
      if (!r.when(rule.end)) return std::nullopt;
    }
    if (!r.at_end()) return std::nullopt;
  }
  rule.std_name = static_cast<std::uint16_t>(names.size());
  names += std_name + '\0';
  rule.dst_name = static_cast<std::uint16_t>(names.size());
  names += dst_name + '\0';
  return rule;
}

// Big-endian integers of the file.
std::int64_t be(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int k = 0; k < bytes; ++k) v = (v << 8) | p[k];
  if (bytes == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return static_cast<std::int64_t>(v);
}

bool fail(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
  return false;
}

// A name of the database: letters, digits and "_+-" in parts joined by '/', none "." or "..".
bool well_formed(std::string_view name) {
  if (name.empty() || name.size() > kLongestName || name.front() == '/' || name.back() == '/') {
    return false;
  }
  std::size_t part = 0;
  for (std::size_t k = 0; k <= name.size(); ++k) {
    if (k == name.size() || name[k] == '/') {
      const std::string_view p = name.substr(part, k - part);
      if (p.empty() || p == "." || p == "..") return false;
      part = k + 1;
      continue;
    }
    const char c = name[k];
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '+' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string TimeZone::folder() {
  const char* dir = std::getenv("TZDIR");
  return dir != nullptr && *dir != '\0' ? std::string(dir) : std::string("/usr/share/zoneinfo");
}

std::optional<TimeZone> TimeZone::load(std::string_view name, std::string* why) {
  const auto unknown = [&](std::string_view reason) {
    // The name as given, a control character shown as '?', so that the message stays one line.
    std::string shown(name.substr(0, kLongestName));
    for (char& ch : shown) {
      if (static_cast<unsigned char>(ch) < 0x20 || ch == '\x7f') ch = '?';
    }
    fail(why, "unknown time zone '" + shown + "'" + std::string(reason));
    return std::nullopt;
  };
  if (!well_formed(name)) return unknown("");
  const std::string path = folder() + "/" + std::string(name);
  // Read with the C library's streams: the C++ ones would bring their locales into every build
  // of the tool (a tenth of the WebAssembly module).
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return unknown("");
  // As long as the file is (a zone file is some 4 KB: a buffer of the longest one, filled
  // with zeros first, cost a chart more than its positions).
  std::string bytes;
  std::array<char, 4096> chunk{};
  for (std::size_t n = 1; n > 0 && bytes.size() <= kLongestFile;) {
    n = std::fread(chunk.data(), 1, chunk.size(), in);
    bytes.append(chunk.data(), n);
  }
  std::fclose(in);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (size < 44 || size > kLongestFile || bytes.compare(0, 4, "TZif") != 0) {
    return unknown(" (" + path + " is not a zone file)");
  }

  // The header's counts: UT/local indicators, standard/wall indicators, leap seconds,
  // transitions, local time types, abbreviation characters.
  const auto counts = [&](std::size_t at, std::array<std::size_t, 6>& c) {
    if (at + 44 > size) return false;
    for (std::size_t k = 0; k < 6; ++k) {
      const std::int64_t v = be(p + at + 20 + 4 * k, 4);
      if (v < 0 || v > 1 << 16) return false;
      c[k] = static_cast<std::size_t>(v);
    }
    return c[4] >= 1;
  };
  std::array<std::size_t, 6> c{};
  if (!counts(0, c)) return unknown(" (" + path + " is damaged)");
  int time_bytes = 4;
  std::size_t at = 44;
  const bool v2 = bytes[4] >= '2';
  if (v2) {  // skip the 32-bit block for the 64-bit one
    at += c[3] * 5 + c[4] * 6 + c[5] + c[2] * 8 + c[1] + c[0];
    if (!counts(at, c)) return unknown(" (" + path + " is damaged)");
    at += 44;
    time_bytes = 8;
  }
  const std::size_t tb = static_cast<std::size_t>(time_bytes);
  const std::size_t block = c[3] * (tb + 1) + c[4] * 6 + c[5] + c[2] * (tb + 4) + c[1] + c[0];
  if (at + block > size) return unknown(" (" + path + " is damaged)");

  TimeZone z;
  z.name_ = std::string(name);
  z.names_.assign(bytes, at + c[3] * (tb + 1) + c[4] * 6, c[5]);
  z.names_ += '\0';
  struct Info {
    int offset;
    bool dst;
    std::uint16_t name;
  };
  std::vector<Info> infos(c[4]);
  for (std::size_t k = 0; k < c[4]; ++k) {
    const unsigned char* q = p + at + c[3] * (tb + 1) + 6 * k;
    infos[k] = {static_cast<int>(be(q, 4)), q[4] != 0,
                static_cast<std::uint16_t>(std::min<std::size_t>(q[5], c[5]))};
  }
  z.transitions_.resize(c[3]);
  std::vector<std::size_t> index(c[3]);
  for (std::size_t k = 0; k < c[3]; ++k) {
    z.transitions_[k] = be(p + at + tb * k, time_bytes);
    index[k] = p[at + tb * c[3] + k];
    if (index[k] >= c[4] || (k > 0 && z.transitions_[k] <= z.transitions_[k - 1])) {
      return unknown(" (" + path + " is damaged)");
    }
  }

  // Summer time of each period: a daylight-saving period whose clock is behind the standard
  // time next to it is the winter of a negative daylight saving, and the standard period that
  // follows it is then the summer.
  const auto std_near = [&](std::size_t k) -> const Info* {
    for (std::size_t j = k; j-- > 0;) {
      if (!infos[index[j]].dst) return &infos[index[j]];
    }
    for (std::size_t j = k + 1; j < index.size(); ++j) {
      if (!infos[index[j]].dst) return &infos[index[j]];
    }
    return nullptr;
  };
  bool previous_negative = false;
  z.first_ = {infos[0].offset, infos[0].dst, infos[0].name};
  z.types_.resize(c[3]);
  for (std::size_t k = 0; k < c[3]; ++k) {
    const Info& info = infos[index[k]];
    bool summer = false;
    if (info.dst) {
      const Info* standard = std_near(k);
      previous_negative = standard != nullptr && info.offset < standard->offset;
      summer = !previous_negative;
    } else {
      summer = previous_negative;
      previous_negative = false;
    }
    z.types_[k] = {info.offset, summer, info.name};
  }

  if (v2) {  // the closing rule: "\n" TZ text "\n"
    const std::size_t from = at + block;
    if (from < size && bytes[from] == '\n') {
      const std::size_t to = bytes.find('\n', from + 1);
      if (to == std::string::npos) return unknown(" (" + path + " is damaged)");
      const std::string_view text(bytes.data() + from + 1, to - from - 1);
      if (!text.empty()) {
        z.rule_ = parse_rule(text, z.names_);
        if (!z.rule_) return unknown(" (" + path + ": unreadable closing rule)");
      }
    }
  }
  return z;
}

ZoneOffset TimeZone::offset_of(const Type& t) const {
  const char* s = names_.c_str() + std::min<std::size_t>(t.name, names_.size() - 1);
  return {t.offset, t.summer, std::string_view(s)};
}

TimeZone::Span TimeZone::rule_span(std::int64_t u) const {
  const Rule& r = *rule_;
  const bool negative = r.dst_offset < r.std_offset;
  const Type standard{r.std_offset, negative && r.has_dst, r.std_name};
  const Type daylight{r.dst_offset, !negative, r.dst_name};
  if (!r.has_dst) return {kMin, kMax, offset_of(standard)};
  // The changes of the years around u's, as (moment, into daylight saving); at a tie the end of
  // daylight saving comes first, so that a rule with daylight saving all year keeps it.
  const std::int64_t floor_day = u / kDay - (u % kDay < 0 ? 1 : 0);
  const std::int64_t year = year_of_days(floor_day);
  std::array<std::pair<std::int64_t, bool>, 6> changes{};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::int64_t y = year - 1 + static_cast<std::int64_t>(k);
    changes[2 * k] = {rule_day(r.start, y) * kDay + r.start.time - r.std_offset, true};
    changes[2 * k + 1] = {rule_day(r.end, y) * kDay + r.end.time - r.dst_offset, false};
  }
  std::sort(changes.begin(), changes.end());
  Span s{kMin, kMax, offset_of(standard)};
  bool found = false;
  for (const auto& [when, into_dst] : changes) {
    if (when <= u) {
      s.start = when;
      s.offset = offset_of(into_dst ? daylight : standard);
      found = true;
    } else {
      s.end = when;
      break;
    }
  }
  if (!found) {  // before the first change of those years: the state the last one left
    s.offset = offset_of(changes.back().second ? standard : daylight);
  }
  return s;
}

TimeZone::Span TimeZone::span_at(std::int64_t u) const {
  const auto next = std::upper_bound(transitions_.begin(), transitions_.end(), u);
  if (next == transitions_.begin()) {
    if (transitions_.empty() && rule_) return rule_span(u);
    return {kMin, transitions_.empty() ? kMax : transitions_.front(), offset_of(first_)};
  }
  const auto k = static_cast<std::size_t>(std::distance(transitions_.begin(), next) - 1);
  if (next != transitions_.end()) return {transitions_[k], *next, offset_of(types_[k])};
  if (!rule_) return {transitions_[k], kMax, offset_of(types_[k])};
  Span s = rule_span(u);
  s.start = std::max(s.start, transitions_[k]);
  return s;
}

ZoneOffset TimeZone::at_utc(std::int64_t u) const {
  return span_at(u).offset;
}

LocalTimeInfo TimeZone::at_local(std::int64_t local) const {
  // The stretches within two days of the wall-clock time hold every reading of it (offsets stay
  // within a day of UT).
  constexpr std::int64_t kReach = 2 * kDay;
  std::array<Span, 16> spans{};
  std::size_t n = 0;
  for (std::int64_t u = local - kReach; n < spans.size();) {
    spans[n] = span_at(u);
    if (spans[n].end > local + kReach || spans[n].end == kMax) {
      ++n;
      break;
    }
    u = spans[n++].end;
  }
  LocalTimeInfo info;
  int found = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::int64_t u = local - spans[k].offset.offset_seconds;
    if (u >= spans[k].start && u < spans[k].end) {
      (found == 0 ? info.first : info.second) = spans[k].offset;
      ++found;
    }
  }
  if (found == 1) {
    info.second = info.first;
    return info;
  }
  if (found >= 2) {
    info.kind = LocalTimeInfo::Kind::repeated;
    return info;
  }
  info.kind = LocalTimeInfo::Kind::skipped;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const std::int64_t change = spans[k].end;
    if (change + spans[k].offset.offset_seconds <= local &&
        local < change + spans[k + 1].offset.offset_seconds) {
      info.first = spans[k].offset;
      info.second = spans[k + 1].offset;
      return info;
    }
  }
  info.first = info.second = at_utc(local);  // not reached for a sound zone file
  info.kind = LocalTimeInfo::Kind::unique;
  return info;
}

}  // namespace astrekon
