// The exported C functions other than CALC and MOONVAL: the angle primitives, NUTATION, DECLIN
// and the library's exit and stub entries.  Each unpacks the host's references and calls the
// internal routine; no arithmetic lives here.
#include "astrekon/astrekon.h"
#include "engine/core/angles.hpp"
#include "engine/core/nutation.hpp"
#include "engine/driver/declin.hpp"

extern "C" {

void NUTATION(const double* tj2000, float* nutation_longitude, float* nutation_obliquity) {
  astrekon::detail::NUTATION(*tj2000, *nutation_longitude, *nutation_obliquity);
}

float FNR(float degrees) {
  return astrekon::detail::FNR(degrees);
}
float FND(float radians) {
  return astrekon::detail::FND(radians);
}
double FNDDOUBLE(double radians) {
  return astrekon::detail::FNDDOUBLE(radians);
}
double FNRDOUBLE(double degrees) {
  return astrekon::detail::FNRDOUBLE(degrees);
}
float FNX(float sine) {
  return astrekon::detail::FNX(sine);
}
float FNU(float degrees) {
  return astrekon::detail::FNU(degrees);
}
double FNUDOUBLE(double degrees) {
  return astrekon::detail::FNUDOUBLE(degrees);
}

int16_t WEP(int16_t /*exit_code*/) {
  return 1;
}

int16_t astrekon_exported_stub(void) {
  return 0;
}

void DECLIN(double cos_obliquity, double sin_obliquity, float latitude, double longitude,
            float* declination) {
  astrekon::detail::DECLIN(cos_obliquity, sin_obliquity, latitude, longitude, *declination);
}

}  // extern "C"
