// The chart's points beside the bodies: the Moon's nodes and apogees, the lots.
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "astrekon/astrekon.hpp"
#include "astrekon/points.hpp"
#include "chart/degrees.hpp"
#include "chart/houses.hpp"

namespace astrekon {

using chart::atan2d;
using chart::cosd;
using chart::kRadians;
using chart::sind;

namespace {

constexpr double kKilometresPerAu = 149597870.7;  // IAU 2012 resolution B2
constexpr double kSecondsPerDay = 86400.0;
// GM of the Earth (IERS Conventions (2010), table 1.1) plus that of the Moon (JPL DE430),
// km^3/s^2.
constexpr double kEarthMoonGm = 398600.4418 + 4902.8001;

struct PointName {
  ChartPoint point;
  std::string_view name;
  std::string_view key;
};

// The angles' and the points' names; the bodies' are theirs (name(Body)).
constexpr std::array<PointName, 10> kPointNames = {{
    {ChartPoint::Ascendant, "Ascendant", "ascendant"},
    {ChartPoint::Midheaven, "Midheaven", "midheaven"},
    {ChartPoint::MeanNode, "Mean Node", "mean_node"},
    {ChartPoint::TrueNode, "True Node", "true_node"},
    {ChartPoint::MeanSouthNode, "Mean South Node", "mean_south_node"},
    {ChartPoint::TrueSouthNode, "True South Node", "true_south_node"},
    {ChartPoint::MeanApogee, "Lilith", "mean_lilith"},
    {ChartPoint::OsculatingApogee, "True Lilith", "true_lilith"},
    {ChartPoint::Fortune, "Fortune", "fortune"},
    {ChartPoint::Spirit, "Spirit", "spirit"},
}};

// The bodies' keys: their names in lower case.
constexpr std::array<std::string_view, 16> kBodyKeys = {
    "",       "sun",     "moon",  "mercury", "venus", "mars",   "jupiter", "saturn",
    "uranus", "neptune", "pluto", "chiron",  "ceres", "pallas", "juno",    "vesta"};

// The mean perigee of the Moon, degrees of the mean equinox of date: the mean longitude less
// the mean anomaly (J. Meeus, Astronomical Algorithms, 2nd ed. (1998), eqs. 47.1 and 47.4,
// from ELP 2000-82B), for t Julian centuries (TT) since J2000.
double mean_perigee(double t) {
  const double longitude =
      218.3164477 +
      t * (481267.88123421 + t * (-0.0015786 + t * (1.0 / 538841.0 - t / 65194000.0)));
  const double anomaly =
      134.9633964 + t * (477198.8675055 + t * (0.0087414 + t * (1.0 / 69699.0 - t / 14712000.0)));
  return longitude - anomaly;
}
constexpr double kMeanInclination = 5.1453964;  // the Moon's mean orbit to the ecliptic, degrees

// The ecliptic longitude of the point of an orbit with ascending node `node` and inclination
// `inclination` whose argument of latitude is u, degrees.
double projected(double node, double inclination, double u) {
  return node + atan2d(cosd(inclination) * sind(u), cosd(u));
}

// The apogee of the osculating orbit of a geocentric place and motion: longitude, latitude
// (degrees), distance (km) and their rates a day.  Returns the apogee's longitude and latitude.
struct Apogee {
  double longitude, latitude;
};
Apogee osculating_apogee(double l, double b, double r, double dl, double db, double dr) {
  // Place (km) and velocity (km/day) in the ecliptic frame of the longitudes.
  const double cl = cosd(l), sl = sind(l), cb = cosd(b), sb = sind(b);
  const double wl = dl * kRadians, wb = db * kRadians;
  const double x = r * cb * cl, y = r * cb * sl, z = r * sb;
  const double vx = dr * cb * cl - r * sb * wb * cl - r * cb * sl * wl;
  const double vy = dr * cb * sl - r * sb * wb * sl + r * cb * cl * wl;
  const double vz = dr * sb + r * cb * wb;
  // The angular momentum and the eccentricity vector, which points to the perigee.
  const double hx = y * vz - z * vy, hy = z * vx - x * vz, hz = x * vy - y * vx;
  const double mu = kEarthMoonGm * kSecondsPerDay * kSecondsPerDay;
  const double ex = (vy * hz - vz * hy) / mu - x / r;
  const double ey = (vz * hx - vx * hz) / mu - y / r;
  const double ez = (vx * hy - vy * hx) / mu - z / r;
  return {chart::revolution(atan2d(-ey, -ex)), atan2d(-ez, detail::elem::hypot(ex, ey))};
}

}  // namespace

std::string_view name(ChartPoint point) {
  for (const PointName& p : kPointNames) {
    if (p.point == point) return p.name;
  }
  return name(static_cast<Body>(static_cast<int>(point)));
}

std::string_view key(ChartPoint point) {
  for (const PointName& p : kPointNames) {
    if (p.point == point) return p.key;
  }
  const int k = static_cast<int>(point);
  return k >= 1 && k < static_cast<int>(kBodyKeys.size()) ? kBodyKeys[static_cast<std::size_t>(k)]
                                                          : "unknown";
}

// True when text names `key`: equal without regard to case, with '-' and ' ' taken as '_'.
bool same_key(std::string_view text, std::string_view key) {
  if (text.size() != key.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] == '-' || text[i] == ' ' ? '_' : text[i];
    if (chart::upper_ascii(c) != chart::upper_ascii(key[i])) return false;
  }
  return true;
}

std::optional<ChartPoint> chart_point_named(std::string_view text) {
  struct Other {
    std::string_view name;
    ChartPoint point;
  };
  constexpr Other kOthers[] = {
      {"node", ChartPoint::MeanNode},           {"lilith", ChartPoint::MeanApogee},
      {"mean_apogee", ChartPoint::MeanApogee},  {"osculating_apogee", ChartPoint::OsculatingApogee},
      {"part_of_fortune", ChartPoint::Fortune}, {"part_of_spirit", ChartPoint::Spirit},
  };
  for (const Other& o : kOthers) {
    if (same_key(text, o.name)) return o.point;
  }
  for (int k = 1; k <= kChartPointCount; ++k) {
    const auto p = static_cast<ChartPoint>(k);
    if (same_key(text, key(p))) return p;
  }
  return std::nullopt;
}

bool turns_with_the_sky(ChartPoint point) {
  return point == ChartPoint::Ascendant || point == ChartPoint::Midheaven ||
         point == ChartPoint::Fortune || point == ChartPoint::Spirit;
}

double LunarPoints::longitude(ChartPoint point) const {
  for (std::size_t i = 0; i < kLunarPointCount; ++i) {
    if (kLunarPoints[i] == point) return longitudes[i];
  }
  return NAN;
}

double LunarPoints::speed(ChartPoint point) const {
  for (std::size_t i = 0; i < kLunarPointCount; ++i) {
    if (kLunarPoints[i] == point) return speeds[i];
  }
  return NAN;
}

namespace {

// The longitudes of the Moon's points at a moment, in the order of kLunarPoints; the osculating
// apogee's latitude beside them.
std::array<double, kLunarPointCount> lunar_longitudes(const Moment& moment, const Options& given,
                                                      double* apogee_latitude) {
  std::array<double, kLunarPointCount> out{};
  out.fill(NAN);
  Options options = given;
  options.bodies = BodySet::none().with(Body::Moon);
  options.true_node = false;
  const Positions mean = compute(moment, options);
  options.true_node = true;
  const Positions truth = compute(moment, options);
  const BodyPosition& moon = mean[Body::Moon];
  if (!moon.computed || !std::isfinite(moon.longitude)) return out;
  const double nutation = mean.nutation.longitude;
  const double offset = static_cast<double>(given.offset);
  const auto at = [&](ChartPoint p) -> double& {
    return out[static_cast<std::size_t>(static_cast<int>(p) -
                                        static_cast<int>(ChartPoint::MeanNode))];
  };
  at(ChartPoint::MeanNode) = chart::revolution(mean.moon.node + nutation);
  at(ChartPoint::TrueNode) = chart::revolution(truth.moon.node + nutation);
  at(ChartPoint::MeanSouthNode) = chart::revolution(at(ChartPoint::MeanNode) + 180.0);
  at(ChartPoint::TrueSouthNode) = chart::revolution(at(ChartPoint::TrueNode) + 180.0);
  // The mean orbit's node (the engine's, still with the offset) and perigee.
  const double t = moment.tj2000();
  const double node = mean.moon.node - offset;
  at(ChartPoint::MeanApogee) = chart::revolution(
      projected(node, kMeanInclination, mean_perigee(t) + 180.0 - node) + nutation + offset);
  // The osculating orbit from the Moon's place and motion: the positions' speeds, or where the
  // ephemeris forms none, the differences of places half an hour either side.
  double dl = moon.longitude_speed;
  double db = moon.latitude_speed;
  double dr = moon.distance_speed;
  if (!moon.has_speeds) {
    constexpr double h = 1.0 / 48.0;
    const double jd = moment.jd_tt();
    const Positions before = compute(Moment::from_julian_day(jd - h), options);
    const Positions after = compute(Moment::from_julian_day(jd + h), options);
    const BodyPosition& a = before[Body::Moon];
    const BodyPosition& b = after[Body::Moon];
    dl = std::remainder(b.longitude - a.longitude, 360.0) / (2.0 * h);
    db = (b.latitude - a.latitude) / (2.0 * h);
    dr = (b.distance - a.distance) / (2.0 * h);
  }
  const Apogee apogee =
      osculating_apogee(moon.longitude, moon.latitude, moon.distance * kKilometresPerAu, dl, db,
                        dr * kKilometresPerAu);
  at(ChartPoint::OsculatingApogee) = apogee.longitude;
  if (apogee_latitude != nullptr) *apogee_latitude = apogee.latitude;
  return out;
}

// Half the span of the central difference of the points' speeds, days (as the bodies' in a
// chart, chart_aspects.cpp).
constexpr double kSpeedHalfSpan = 0.25;

}  // namespace

LunarPoints lunar_points(const Moment& moment, const Options& options) {
  LunarPoints out;
  out.longitudes = lunar_longitudes(moment, options, &out.osculating_apogee_latitude);
  const double jd = moment.jd_tt();
  const auto before =
      lunar_longitudes(Moment::from_julian_day(jd - kSpeedHalfSpan), options, nullptr);
  const auto after =
      lunar_longitudes(Moment::from_julian_day(jd + kSpeedHalfSpan), options, nullptr);
  for (std::size_t i = 0; i < kLunarPointCount; ++i) {
    out.speeds[i] = std::remainder(after[i] - before[i], 360.0) / (2.0 * kSpeedHalfSpan);
  }
  return out;
}

double lunar_point_longitude(const Moment& moment, ChartPoint point, const Options& options) {
  for (std::size_t i = 0; i < kLunarPointCount; ++i) {
    if (kLunarPoints[i] == point) return lunar_longitudes(moment, options, nullptr)[i];
  }
  return NAN;
}

std::size_t point_motions(const Moment& moment, const Options& options, const Chart* chart,
                          const ChartPoint* points, std::size_t count, PointMotion* out,
                          std::size_t capacity) {
  bool lunar = false;
  bool lots = false;
  for (std::size_t i = 0; i < count; ++i) {
    const bool lot = points[i] == ChartPoint::Fortune || points[i] == ChartPoint::Spirit;
    lots = lots || lot;
    const int k = static_cast<int>(points[i]);
    lunar = lunar || lot ||
            (k >= static_cast<int>(ChartPoint::MeanNode) &&
             k <= static_cast<int>(ChartPoint::OsculatingApogee));
  }
  LunarPoints moon_points;
  moon_points.longitudes.fill(NAN);
  if (lunar) moon_points = lunar_points(moment, options);
  // The lots: the ascendant of a chart with angles, the Sun and the Moon of the moment.
  double fortune = NAN;
  double spirit = NAN;
  if (lots && chart != nullptr &&
      (chart->status == ChartStatus::Ok || chart->status == ChartStatus::NoHouses)) {
    Options luminaries = options;
    luminaries.bodies = BodySet::none().with(Body::Sun).with(Body::Moon);
    const Positions p = compute(moment, luminaries);
    if (p[Body::Sun].computed && p[Body::Moon].computed) {
      const double asc = chart->angles.ascendant;
      fortune = part_of_fortune(asc, p[Body::Sun].longitude, p[Body::Moon].longitude);
      spirit = part_of_spirit(asc, p[Body::Sun].longitude, p[Body::Moon].longitude);
    }
  }
  std::size_t written = 0;
  for (std::size_t i = 0; i < count && written < capacity; ++i) {
    PointMotion m;
    m.point = points[i];
    if (m.point == ChartPoint::Fortune || m.point == ChartPoint::Spirit) {
      m.longitude = m.point == ChartPoint::Fortune ? fortune : spirit;
      m.speed = 0.0;
    } else {
      m.longitude = moon_points.longitude(m.point);
      m.speed = moon_points.speed(m.point);
    }
    if (std::isfinite(m.longitude)) out[written++] = m;
  }
  return written;
}

bool is_day_chart(double ascendant, double sun) {
  return chart::forward_arc(ascendant, sun) >= 180.0;
}

double part_of_fortune(double ascendant, double sun, double moon) {
  return is_day_chart(ascendant, sun) ? chart::revolution(ascendant + moon - sun)
                                      : chart::revolution(ascendant + sun - moon);
}

double part_of_spirit(double ascendant, double sun, double moon) {
  return is_day_chart(ascendant, sun) ? chart::revolution(ascendant + sun - moon)
                                      : chart::revolution(ascendant + moon - sun);
}

}  // namespace astrekon
