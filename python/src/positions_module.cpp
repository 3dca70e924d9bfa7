// astrekon._astrekon's positions: the engine's options, one moment's result (Positions and its
// BodyPosition and Moon values), the speeds, and many moments filled into the package's record
// arrays on threads of their own.
#include "module_common.hpp"

namespace astrekon_py {
namespace {

// One computation's result with the moment it was made for.
struct Result {
  // The slots array is indexed by body number and keeps an entry, marked not computed, for each
  // body left out, so a reader of a slot must test computed before using its values.
  astrekon::Positions positions;
  // The moment the engine was run for, after to_tt has converted what the caller gave.
  double jd_tt = 0.0;
  double jd_ut = kNaN;        // NaN: the moment was given in TT
  double delta_t = kNaN;      // TT - UT, seconds; NaN: the moment was given in TT
  bool extrapolated = false;  // outside the years kFirstTrustedYear..kLastTrustedYear
};

// One body of a result as Python sees it: the engine's position with the body's longitude in
// double precision (the Moon's own double longitude; the others' single one widened, exactly)
// and the result's extrapolated mark.
struct BodyValue {
  astrekon::BodyPosition position;
  double longitude = kNaN;  // degrees 0..360
  bool extrapolated = false;
};

// b must be a slot of r: the Moon's double longitude lives in r.positions.moon and not in its
// slot, so the slot alone would not be enough. The position is copied, and the value stays good
// after r is gone.
BodyValue body_value(const Result& r, const astrekon::BodyPosition& b) {
  return {b, longitude_of(r.positions, b), r.extrapolated};
}

// Builds the text piece by piece and mentions a condition only when it departs from the ordinary,
// so a plain body shows just its longitude and declination while a retrograde one gains ",
// retrograde" at the end.
std::string body_repr(const BodyValue& v) {
  const astrekon::BodyPosition& b = v.position;
  std::string s = "BodyPosition(" + std::string(astrekon::name(b.body));
  // The fields of a body not computed carry no result, so the text closes here, as in
  // "BodyPosition(Mars, not computed)".
  if (!b.computed) return s + ", not computed)";
  // A single's digits for a longitude the as-written engine holds in single precision.
  s += ", longitude=" +
       (b.body == astrekon::Body::Moon ? shortest(v.longitude) : shortest(b.longitude));
  if (b.has_declination) s += ", declination=" + shortest(b.declination);
  if (b.retrograde()) s += ", retrograde";
  if (!b.in_fitted_range) s += ", outside its fitted range";
  if (v.extrapolated) s += ", extrapolated";
  return s + ")";
}

// The kind of node is spelled out because the number alone does not tell a true node from a mean
// one.
std::string moon_repr(const astrekon::Moon& m) {
  return "Moon(longitude=" + shortest(m.longitude) + ", latitude=" + shortest(m.latitude) +
         ", distance=" + shortest(m.distance) + ", node=" + shortest(m.node) +
         (m.true_node ? ", true node)" : ", mean node)");
}

// Floating values go through same_bits and not ==, under which a NaN longitude, the mark of a body
// without a position, would differ even from itself.
bool same(const astrekon::BodyPosition& a, const astrekon::BodyPosition& b) {
  return a.body == b.body && a.computed == b.computed && same_bits(a.longitude, b.longitude) &&
         same_bits(a.motion, b.motion) && a.declination_hundredths == b.declination_hundredths &&
         a.has_declination == b.has_declination && a.in_fitted_range == b.in_fitted_range;
}

// true_node takes part because records made with different node choices are different results even
// if their numbers should agree.
bool same(const astrekon::Moon& a, const astrekon::Moon& b) {
  return same_bits(a.longitude, b.longitude) && same_bits(a.latitude, b.latitude) &&
         same_bits(a.distance, b.distance) && same_bits(a.node, b.node) &&
         a.true_node == b.true_node;
}

// Makes a new list of copies in body order. Iterating over a result walks this list, so the
// iterator does not point into the result's slots.
py::list computed_bodies(const Result& r) {
  py::list out;
  // The index is the body's number, as the engine puts body i into slot i. The bounds keep the
  // walk to real bodies even where the array has slots outside them.
  for (int i = astrekon::kFirstBody; i <= astrekon::kLastBody; ++i) {
    const astrekon::BodyPosition& b = r.positions.slots[static_cast<std::size_t>(i)];
    if (b.computed) out.append(py::cast(body_value(r, b)));
  }
  return out;
}

}  // namespace

// The classes are registered ahead of the functions that return them, so that pybind11 can show
// their Python names in the signatures it generates. g_body and g_sign are read only when a
// property is called, not while this runs.
void bind_positions(py::module_& m) {
  // No property is bound, so to Python an Options is opaque: it is built through make_options and
  // handed back to the computing functions.
  py::class_<astrekon::Options>(m, "Options")
      .def(py::init(&make_options), py::arg("offset"), py::arg("obliquity"), py::arg("minor_only"),
           py::arg("bodies"), py::arg("true_node"), py::arg("amend_ceres"), py::arg("as_written"));

  // The getters widen with double{...}, which is exact for a single and would not compile if a
  // field's type could lose digits on the way.
  py::class_<astrekon::Nutation>(m, "Nutation")
      .def(bytes_pickle<astrekon::Nutation>())
      .def_property_readonly("longitude",
                             [](const astrekon::Nutation& n) { return double{n.longitude}; })
      .def_property_readonly("obliquity",
                             [](const astrekon::Nutation& n) { return double{n.obliquity}; })
      .def("__repr__", [](const astrekon::Nutation& n) {
        return "Nutation(longitude=" + shortest(n.longitude) +
               ", obliquity=" + shortest(n.obliquity) + ")";
      });
  // Bound directly, so its argument is the engine's tj2000 and not the Julian Day that the other
  // computing functions take.
  m.def("nutation", &astrekon::nutation);

  // The Python class wraps BodyValue, not the engine's struct of the same name, so most getters
  // reach through v.position while longitude and extrapolated come from the wrapper. The class
  // object is kept in a variable because the table further down adds more properties to it.
  py::class_<BodyValue> body_class(m, "BodyPosition",
                                   "One body's place at a moment, as positions() gives it "
                                   "(immutable).");
  body_class.def(bytes_pickle<BodyValue>())
      .def_property_readonly(
          "body",
          [](const BodyValue& v) { return enum_member(g_body, astrekon::index(v.position.body)); },
          "The body, an astrekon.Body.")
      .def_property_readonly(
          "name", [](const BodyValue& v) { return std::string(name(v.position.body)); },
          "The body's name, \"Sun\" .. \"Vesta\".")
      .def_property_readonly(
          "computed", [](const BodyValue& v) { return v.position.computed; },
          "Always True for a body a result holds (a body not computed is not in it).")
      .def_readonly("longitude", &BodyValue::longitude,
                    "Apparent geocentric ecliptic longitude plus the offset, degrees 0..360, in "
                    "double precision as the engine forms it (as written, the written tables' "
                    "single value exactly).")
      .def_property_readonly(
          "motion", [](const BodyValue& v) { return double{v.position.motion}; },
          "The engine's motion indicator: negative while the body moves retrograde (its size "
          "is no speed; see longitude_speed).")
      .def_property_readonly(
          "retrograde", [](const BodyValue& v) { return v.position.retrograde(); },
          "True while the body moves retrograde.")
      .def_property_readonly(
          "declination_hundredths",
          [](const BodyValue& v) { return v.position.declination_hundredths; },
          "The declination as the engine stores it, hundredths of a degree.")
      .def_property_readonly(
          "has_declination", [](const BodyValue& v) { return v.position.has_declination; },
          "Whether declination, latitude, distance and right ascension are given.")
      .def_property_readonly(
          "in_fitted_range", [](const BodyValue& v) { return v.position.in_fitted_range; },
          "False only for a minor body outside the span its tables were fitted over.")
      .def_readonly("extrapolated", &BodyValue::extrapolated,
                    "True for a moment outside the years the package stands behind "
                    "(any_epoch=True).")
      .def_property_readonly(
          "sign",
          [](const BodyValue& v) -> py::object {
            // A negative result from sign_of means there is no sign, and it must be caught before
            // it is used as an enum index.
            const int sign = sign_of(v.longitude);
            return sign < 0 ? py::object(py::none()) : enum_member(g_sign, sign);
          },
          "The sign the longitude lies in, an astrekon.Sign; None where the engine has no "
          "longitude (NaN).")
      .def_property_readonly(
          "degree_in_sign",
          [](const BodyValue& v) {
            // The sign is tested first for the same reason as above. For a longitude of 95.5 the
            // sign is 3, and 95.5 - 30 * 3 gives 5.5 degrees.
            const int sign = sign_of(v.longitude);
            return sign < 0 ? kNaN : circle(v.longitude) - 30.0 * sign;
          },
          "Degrees past the start of the sign, 0 <= x < 30; NaN where the longitude is.")
      .def("__repr__", &body_repr)
      .def("__eq__",
           [](const BodyValue& a, const BodyValue& b) {
             // The double longitude is compared besides the position's own, since two Moon values
             // may round to the same single and still differ in double.
             return same(a.position, b.position) && same_bits(a.longitude, b.longitude) &&
                    a.extrapolated == b.extrapolated;
           })
      .def("__hash__", [](const BodyValue& v) {
        return py::hash(py::make_tuple(static_cast<int>(v.position.body), v.longitude));
      });
  // The fields the engine forms only at times, None where it has not: the place beside the
  // longitude (has_declination) and the speeds of the default ephemeris (has_speeds).
  struct OptionalField {
    const char* name;
    // Points to the flag that tells whether the engine formed the value; several rows share one
    // flag.
    bool astrekon::BodyPosition::*given;
    double astrekon::BodyPosition::*value;
    const char* doc;
  };
  using P = astrekon::BodyPosition;
  // One row makes one property, so a further optional field needs only a row here, provided its
  // value is a double member and its flag a bool member of the engine's position.
  static constexpr OptionalField kOptionalFields[] = {
      {"declination", &P::has_declination, &P::declination,
       "Declination, degrees; None where the engine gives none."},
      {"latitude", &P::has_declination, &P::latitude,
       "Geocentric ecliptic latitude, degrees; None where the engine gives none."},
      {"distance", &P::has_declination, &P::distance,
       "Geocentric distance, AU; None where the engine gives none."},
      {"right_ascension", &P::has_declination, &P::right_ascension,
       "Right ascension, degrees 0..360; None where the engine gives none."},
      {"longitude_speed", &P::has_speeds, &P::longitude_speed,
       "The longitude's rate of change, degrees a day of TT, from the same evaluation as the "
       "longitude (the default ephemeris); None as written."},
      {"latitude_speed", &P::has_speeds, &P::latitude_speed,
       "The latitude's rate of change, degrees a day; None as written."},
      {"distance_speed", &P::has_speeds, &P::distance_speed,
       "The distance's rate of change, AU a day; None as written."},
      {"declination_speed", &P::has_speeds, &P::declination_speed,
       "The declination's rate of change, degrees a day; None as written."},
      {"right_ascension_speed", &P::has_speeds, &P::right_ascension_speed,
       "The right ascension's rate of change, degrees a day; None as written."},
  };
  // Each getter keeps its own copy of the row and so does not depend on the loop variable once the
  // loop has ended.
  for (const OptionalField& f : kOptionalFields) {
    body_class.def_property_readonly(
        f.name,
        [f](const BodyValue& v) -> py::object {
          // Member access binds tighter than .*, so this reads the member of v.position that
          // f.given points to. None and NaN mean different things: withhold leaves has_declination
          // as it was, so a body with no position at the moment can give NaN here, while None
          // means the value was not formed.
          if (!(v.position.*f.given)) return py::none();
          return py::float_(v.position.*f.value);
        },
        f.doc);
  }

  py::class_<astrekon::Moon>(m, "Moon")
      .def(bytes_pickle<astrekon::Moon>())
      .def_readonly("longitude", &astrekon::Moon::longitude)
      .def_property_readonly("latitude", [](const astrekon::Moon& x) { return double{x.latitude}; })
      .def_property_readonly("distance", [](const astrekon::Moon& x) { return double{x.distance}; })
      .def_property_readonly("node", [](const astrekon::Moon& x) { return double{x.node}; })
      .def_readonly("true_node", &astrekon::Moon::true_node)
      .def("__repr__", &moon_repr)
      .def("__eq__", [](const astrekon::Moon& a, const astrekon::Moon& b) { return same(a, b); });

  // Length, iteration, membership and indexing rest on the slots' computed flag. A new accessor
  // should test it too, or it would show the default values of a body nobody asked for.
  py::class_<Result>(m, "Positions")
      .def(bytes_pickle<Result>())
      .def("__len__",
           [](const Result& r) {
             // Counts the flags because the array's size is fixed: a result asked for the Sun and
             // Mars alone has length 2.
             std::size_t n = 0;
             for (const astrekon::BodyPosition& b : r.positions.slots) n += b.computed ? 1 : 0;
             return n;
           })
      .def("__iter__", [](const Result& r) { return py::iter(computed_bodies(r)); })
      .def("__getitem__",
           [](const Result& r, const py::handle& key) {
             const astrekon::Body body = body_of(key);
             const astrekon::BodyPosition& b = r.positions[body];
             // A body left out raises instead of coming back with computed false, so its default
             // values cannot be mistaken for a position.
             if (!b.computed) {
               throw py::key_error(std::string(astrekon::name(body)) +
                                   " was not computed (see bodies= and minor_only=)");
             }
             return body_value(r, b);
           })
      .def("__contains__",
           [](const Result& r, const py::handle& key) {
             // A key_error from body_of means the key names no body, which for "in" is simply
             // False. An exception of another type still reaches the caller.
             try {
               return r.positions[body_of(key)].computed;
             } catch (const py::key_error&) {
               return false;
             }
           })
      .def_property_readonly("bodies",
                             [](const Result& r) {
                               // Gathered in a list because the count is not known beforehand,
                               // then returned as a tuple so that the caller cannot change it. The
                               // order is that of the slots.
                               py::list out;
                               for (const astrekon::BodyPosition& b : r.positions.slots) {
                                 if (b.computed) {
                                   out.append(enum_member(g_body, astrekon::index(b.body)));
                                 }
                               }
                               return py::tuple(out);
                             })
      .def_property_readonly("moon",
                             [](const Result& r) -> py::object {
                               // The engine fills positions.moon only when the Moon is among the
                               // bodies, so without this test a default record would pass for a
                               // result.
                               if (!r.positions[astrekon::Body::Moon].computed) return py::none();
                               return py::cast(r.positions.moon);
                             })
      .def_property_readonly("nutation", [](const Result& r) { return r.positions.nutation; })
      .def_property_readonly("obliquity",
                             [](const Result& r) { return double{r.positions.obliquity_radians}; })
      .def_property_readonly(
          "sun_geometric_longitude",
          [](const Result& r) { return double{r.positions.sun_geometric_longitude_radians}; })
      .def_property_readonly("radius", [](const Result& r) { return double{r.positions.radius}; })
      .def_readonly("jd_tt", &Result::jd_tt)
      .def_property_readonly("jd_ut",
                             [](const Result& r) -> py::object {
                               // NaN marks an absent value inside the struct and becomes None for
                               // Python. It needs isnan, as a comparison with NaN is never true.
                               if (std::isnan(r.jd_ut)) return py::none();
                               return py::float_(r.jd_ut);
                             })
      .def_property_readonly("delta_t",
                             [](const Result& r) -> py::object {
                               if (std::isnan(r.delta_t)) return py::none();
                               return py::float_(r.delta_t);
                             })
      .def("__repr__",
           [](const Result& r) {
             // Prints the slots' own longitudes, for the Moon too, whereas body_repr prints the
             // Moon's in double.
             std::string s = "Positions(jd_tt=" + shortest(r.jd_tt);
             for (const astrekon::BodyPosition& b : r.positions.slots) {
               if (b.computed) {
                 s += ", " + std::string(astrekon::name(b.body)) + "=" + shortest(b.longitude);
               }
             }
             return s + ")";
           })
      .def("__eq__",
           [](const Result& a, const Result& b) {
             // Slots not computed are compared as well, so two results for the same moment but
             // with different bodies are unequal through their computed flags.
             for (std::size_t i = 0; i < a.positions.slots.size(); ++i) {
               if (!same(a.positions.slots[i], b.positions.slots[i])) return false;
             }
             const astrekon::Positions& p = a.positions;
             const astrekon::Positions& q = b.positions;
             // jd_ut and delta_t are NaN for a moment given in TT; compared with ==, such a result
             // would not equal itself.
             return same(p.moon, q.moon) && same_bits(p.obliquity_radians, q.obliquity_radians) &&
                    same_bits(p.nutation.longitude, q.nutation.longitude) &&
                    same_bits(p.nutation.obliquity, q.nutation.obliquity) &&
                    same_bits(p.sun_geometric_longitude_radians,
                              q.sun_geometric_longitude_radians) &&
                    same_bits(p.radius, q.radius) && same_bits(a.jd_tt, b.jd_tt) &&
                    same_bits(a.jd_ut, b.jd_ut) && same_bits(a.delta_t, b.delta_t) &&
                    a.extrapolated == b.extrapolated;
           })
      .def_readonly("extrapolated", &Result::extrapolated,
                    "True for a moment outside the years the package stands behind "
                    "(any_epoch=True).")
      .def("__hash__", [](const Result& r) {
        return py::hash(py::make_tuple(r.jd_tt, r.positions.moon.longitude));
      });

  // Computations of one moment keep the interpreter lock: they take microseconds, and giving
  // the lock up costs a wait for it of up to the interpreter's switch interval (5 ms) while
  // another thread runs Python (python/bench/threads_bench.py).
  m.def("compute", [](double jd, bool ut, double delta_t, const astrekon::Options& options,
                      int sidereal, bool any_epoch, const char* what) {
    Result r;
    // The conversion comes first, as the engine and options_at both need the TT date; what is
    // passed on to name the call in an error.
    const TimeScale s = to_tt(jd, ut, delta_t, what);
    r.jd_tt = s.jd_tt;
    r.jd_ut = ut ? jd : kNaN;
    r.delta_t = s.delta_t;
    // Judged from jd as the caller gave it, in UT or TT, not from the converted date. The mark
    // stays in the result when any_epoch lets the moment through.
    r.extrapolated = extrapolated(jd);
    // Refuses before the engine runs, so no work is spent on a moment that will not be returned.
    if (r.extrapolated && !any_epoch) throw_outside_years(what, jd);
    r.positions = astrekon::compute(astrekon::Moment::from_julian_day(s.jd_tt),
                                    options_at(options, sidereal, s.jd_tt));
    return r;
  });
  // The years are not judged here. In the as-written ephemeris a number that stands for no body
  // gives a position not computed, and a body other than the Moon comes without declination, as
  // the single-body mode is asked for longitudes only.
  m.def("compute_body", [](int body, double jd_tt, const astrekon::Options& options) {
    return astrekon::compute_body(static_cast<astrekon::Body>(body),
                                  astrekon::Moment::from_julian_day(jd_tt), options);
  });
  m.def("longitude_speed", [](int body, double jd_tt, const astrekon::Options& options) {
    return astrekon::longitude_speed(static_cast<astrekon::Body>(body), jd_tt, options);
  });
  m.def("longitude_speed_ut",
        [](int body, double jd_ut, double delta_t, astrekon::Options options) {
          // options is taken by value, so narrowing its bodies to this one leaves the caller's
          // object alone; whatever bodies it named before are disregarded.
          const auto b = static_cast<astrekon::Body>(body);
          options.bodies = astrekon::BodySet::none().with(b);  // each body's speed is its own
          astrekon::Speeds speeds{};
          astrekon::longitude_speeds_ut(jd_ut, delta_t, options, speeds);
          return speeds[static_cast<std::size_t>(astrekon::index(b))];
        });
  m.def("longitude_speeds", [](double jd_tt, const astrekon::Options& options) {
    // The braces zero the array, so an entry the engine should leave unwritten is never an
    // indeterminate value.
    astrekon::Speeds speeds{};
    astrekon::longitude_speeds(jd_tt, options, speeds);
    return speeds;
  });
  // delta_t goes to the engine as given, without the to_tt step that compute takes.
  m.def("longitude_speeds_ut", [](double jd_ut, double delta_t, const astrekon::Options& options) {
    astrekon::Speeds speeds{};
    astrekon::longitude_speeds_ut(jd_ut, delta_t, options, speeds);
    return speeds;
  });
  // As written this needs MOONVAL alone; the Moon's declination, which takes a run of CALC as
  // well, comes with compute or compute_body.
  m.def("compute_moon", [](double jd_tt, const astrekon::Options& options) {
    return astrekon::compute_moon(astrekon::Moment::from_julian_day(jd_tt), options);
  });
  m.def("trusted_years",
        [] { return py::make_tuple(astrekon::kFirstTrustedYear, astrekon::kLastTrustedYear); });
  // The same function that compute uses, so asking beforehand gives the same answer for the same
  // Julian Day.
  m.def("extrapolated", &extrapolated);
}

}  // namespace astrekon_py
