# The astrekon tool as installed: a fixture installs the build into a fresh prefix, and each
# test runs the installed binary once (tests/run_cli.cmake) and checks its exit status, its
# output against regular expressions and, for bad input, the one-line message on stderr with
# no output at all.
# Long because it is the one table of the tool's cases, grouped by subcommand and option.
if(NOT TARGET astrekon)
  return()
endif()

# The tool of the build tree itself (no install), for the ThreadSanitizer build, which builds
# only it and the multithreaded tests: a daily range of three chunks' worth of rows on one thread
# and on nine, byte for byte the same (the slices' threads, their shared speeds and the ordered
# writer).
add_test(NAME tool_range_on_nine_threads_as_on_one
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:astrekon>
          "-DARGS=--from@@1990-01-01@@--to@@2023-12-31@@--format@@csv@@--threads@@1" -DSTATUS=0
          "-DCOMPARE_ARGS=--from@@1990-01-01@@--to@@2023-12-31@@--format@@csv@@--threads@@9"
          -DCOMPARE=WHOLE -P ${CMAKE_CURRENT_SOURCE_DIR}/run_cli.cmake)

# The same for --batch: its reader, the threads that make its chunks and the ordered writer
# (tests/check_batch.sh, on one, two and nine threads, against the range).
if(UNIX)
  add_test(NAME tool_batch_on_nine_threads_as_on_one
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_batch.sh $<TARGET_FILE:astrekon>
            same_on_any_threads ${CMAKE_CURRENT_BINARY_DIR}/batch/tool)
endif()

set(cli_prefix ${CMAKE_CURRENT_BINARY_DIR}/cli_prefix)
add_test(NAME cli_install
  COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${cli_prefix}
          --config $<CONFIG>)
set_tests_properties(cli_install PROPERTIES FIXTURES_SETUP astrekon_cli)

# cli_test(NAME ARGS a@@b STATUS n [STDOUT re@@re] [STDOUT_NOT re] [STDERR re] [LINES n] [ERROR_LINES n]
#          [JSON] [JSON_LENGTH n] [COMPARE_ARGS a@@b COMPARE_LINE re COMPARE DIFFER|SAME]
#          [COMPARE_ARGS a@@b COMPARE WHOLE] [LOCALE name] [INPUT text])
function(cli_test name)
  cmake_parse_arguments(PARSE_ARGV 1 T "JSON;WRITTEN"
    "ARGS;STATUS;STDOUT;STDOUT_NOT;STDERR;LINES;ERROR_LINES;JSON_LENGTH;COMPARE_ARGS;COMPARE_LINE;COMPARE;LOCALE;INPUT" "")
  set(defs -DEXE=${cli_prefix}/${CMAKE_INSTALL_BINDIR}/astrekon "-DARGS=${T_ARGS}"
      -DSTATUS=${T_STATUS})
  foreach(key STDOUT STDOUT_NOT STDERR LINES ERROR_LINES JSON_LENGTH COMPARE_ARGS COMPARE_LINE COMPARE
      LOCALE)
    if(DEFINED T_${key})
      list(APPEND defs "-D${key}=${T_${key}}")
    endif()
  endforeach()
  if(T_JSON)
    list(APPEND defs -DJSON=ON)
  endif()
  if(T_WRITTEN)
    list(APPEND defs -DWRITTEN=ON)
  endif()
  if(DEFINED T_INPUT)
    # The standard input, written at configure time; \n in the text is a line break.
    string(REPLACE "\\n" "\n" input "${T_INPUT}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/cli_input/${name}.txt "${input}")
    list(APPEND defs -DINPUT=${CMAKE_CURRENT_BINARY_DIR}/cli_input/${name}.txt)
  endif()
  add_test(NAME cli_${name}
    COMMAND ${CMAKE_COMMAND} ${defs} -P ${CMAKE_CURRENT_SOURCE_DIR}/run_cli.cmake)
  set_tests_properties(cli_${name} PROPERTIES FIXTURES_REQUIRED astrekon_cli)
endfunction()

# --- Information
cli_test(version ARGS --version STATUS 0 STDOUT "^astrekon [0-9]+\\.[0-9]+\\.[0-9]+" LINES 1)
cli_test(help_shows_every_option_with_an_example ARGS --help STATUS 0
  STDOUT "astrekon events @@astrekon graph @@--modulus @@-o FILE@@astrekon --jd @@astrekon --tt @@astrekon --delta-t @@astrekon --offset @@astrekon --bodies @@astrekon --true-node @@astrekon --format @@astrekon --from @@--step 30m@@--force@@astrekon --threads @@astrekon --amend-ceres @@astrekon --help@@astrekon --version")
# The help of one subcommand holds its usage and the rows of the options it takes, not the
# others' (which the options' examples may still mention).
cli_test(help_of_events ARGS events@@--help STATUS 0
  STDOUT "^Usage: astrekon events \\[OPTIONS\\] --from WHEN --to WHEN\n\nevents lists @@--format FORMAT @@--bodies LIST @@-h, --help "
  STDOUT_NOT "astrekon graph .OPTIONS@@\n  --modulus @@\n  --step @@\n  --jd @@\n  --force ")
# chart and aspects take one moment: their help lists no --from, --to or --step; places
# computes nothing at a moment.
foreach(command chart aspects places)
  cli_test(help_of_${command}_lists_what_it_takes ARGS help@@${command} STATUS 0
    STDOUT "^Usage: astrekon ${command} @@--format |--aspects " STDOUT_NOT "\n  --from @@\n  --to @@\n  --step ")
endforeach()
cli_test(help_names_the_dash ARGS --help STATUS 0 STDOUT "astrekon \\[OPTIONS\\] --batch \\(or -\\) < MOMENTS\n")
cli_test(help_subcommand_names_a_topic ARGS help@@graph STATUS 0
  STDOUT "^Usage: astrekon graph \\[OPTIONS\\]@@--modulus DEG @@-o, --output FILE @@only from 1899-12-31 12:00"
  STDOUT_NOT "\n  --step @@\n  --format @@Usage: astrekon .OPTIONS")
cli_test(help_of_help ARGS help@@--help STATUS 0 STDOUT "^Usage: astrekon help .SUBCOMMAND.\n\nhelp shows ")
cli_test(help_subcommand_alone_is_the_whole_help ARGS help STATUS 0
  STDOUT "^Usage: astrekon \\[OPTIONS\\] \\[WHEN\\]\n@@astrekon events .OPTIONS@@astrekon graph .OPTIONS@@astrekon help .SUBCOMMAND@@--modulus @@--step ")
cli_test(positions_by_name ARGS positions@@--bodies@@sun@@2000-01-01T12:00Z STATUS 0
  STDOUT "^2000-01-01 12:00:00 UT@@Sun +280\\.36")
cli_test(now_without_a_moment ARGS "" STATUS 0
  STDOUT "^[0-9]+-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] UT \\(JD 24[0-9]+\\.[0-9]+\\), ΔT [0-9.]+ s \\(model\\)@@Vesta")

# --- One moment: the header line, and the Sun and the Moon at J2000 (apparent longitudes
# 280.37 and 223.32 degrees; Delta T 63.83 s, the IERS value of 2000.0)
cli_test(j2000_table ARGS 2000-01-01T12:00Z STATUS 0
  STDOUT "^2000-01-01 12:00:00 UT \\(JD 2451545\\.000000\\), ΔT 63\\.83 s \\(model\\), TT JD 2451545\\.000739@@Sun +280\\.36[0-9]+ +10°22' Cap  +-23\\.0[0-9]@@Moon +223\\.3[0-9]+ +13°19' Sco@@Moon: latitude 5\\.17[0-9]+°, distance 40[0-9]+\\.[0-9] km, mean node 125\\.04@@Nutation: ")
cli_test(julian_day_option ARGS --jd@@2451545.0 STATUS 0
  STDOUT "^2000-01-01 12:00:00 UT \\(JD 2451545\\.000000\\)@@Sun +280\\.36")
cli_test(tt_takes_the_time_as_tt ARGS --tt@@2000-01-01T12:00 STATUS 0
  STDOUT "^2000-01-01 12:00:00 TT \\(JD 2451545\\.000000\\)@@Sun +280\\.36"
  STDOUT_NOT "ΔT")
cli_test(delta_t_overrides_the_model ARGS --delta-t@@0@@2000-01-01T12:00 STATUS 0
  STDOUT "ΔT 0\\.00 s \\(given\\), TT JD 2451545\\.000000")
cli_test(numeric_utc_offset ARGS 2000-01-01T17:30:00+05:30 STATUS 0
  STDOUT "^2000-01-01 12:00:00 UT \\(JD 2451545\\.000000\\)")
cli_test(negative_utc_offset_without_colon ARGS 2000-01-01T07:00-0500 STATUS 0
  STDOUT "^2000-01-01 12:00:00 UT")
cli_test(date_alone_is_midnight ARGS 2000-01-01 STATUS 0
  STDOUT "^2000-01-01 00:00:00 UT \\(JD 2451544\\.500000\\)")
cli_test(last_julian_day ARGS 1582-10-04 STATUS 0 STDOUT "^1582-10-04 00:00:00 UT \\(JD 2299159\\.500000\\)")
cli_test(first_gregorian_day ARGS 1582-10-15 STATUS 0 STDOUT "^1582-10-15 00:00:00 UT \\(JD 2299160\\.500000\\)")
cli_test(negative_year ARGS --any-epoch@@-0500-03-01 STATUS 0 STDOUT "^-0500-03-01 00:00:00 UT \\(JD 1538492\\.500000\\)")
cli_test(offset_moves_every_longitude ARGS --offset@@-24@@2000-01-01T12:00Z STATUS 0
  STDOUT "offset of -24°@@Sun +256\\.36[0-9]+ +16°22' Sag@@Moon +199\\.3[0-9]+ +19°19' Lib")
cli_test(bodies_selects_the_rows ARGS --bodies@@mars,MOON@@2000-01-01 STATUS 0
  STDOUT "Moon +[0-9]@@Mars +[0-9]" STDOUT_NOT "Sun +[0-9]@@Venus")
cli_test(true_node ARGS --true-node@@2000-01-01T12:00Z STATUS 0 STDOUT "true node 12[0-9]\\.")
# Mercury stood still on 2024-04-01 and 2024-04-25 and moved back in between.
cli_test(retrograde_marker ARGS 2024-04-10 STATUS 0
  STDOUT "Mercury +[0-9.]+ +[0-9]+°[0-9][0-9]' Ari R ")
cli_test(direct_has_no_marker ARGS 2024-05-10 STATUS 0
  STDOUT "Mercury +[0-9.]+ +[0-9]+°[0-9][0-9]' Ari   ")
cli_test(fitted_range_marked_in_the_table ARGS --as-written@@2024-01-01 STATUS 0
  STDOUT "Ephemeris: as written\nBody@@Chiron\\* @@Vesta\\* @@\\* outside its fitted range 1899-12-31 12:00 to 2000-01-01 12:00 TT")
# The refitted ephemeris covers 2024 and 2390 (where the mean orbits of Ceres and Vesta run
# near the ecliptic pole); in 2450 Chiron and the asteroids are past their refitted spans, but
# not the Moon (refitted over 0-3999) nor Mercury to Pluto (over 0-3000); in 3500 Mercury to
# Pluto are placed by the written tables, and marked so, and the Moon is not.
cli_test(refitted_unmarked_in_2024 ARGS 2024-01-01 STATUS 0 STDOUT "Ephemeris: refitted\nBody"
  STDOUT_NOT "\\*")
cli_test(refitted_unmarked_in_2390 ARGS 2390-01-01 STATUS 0 STDOUT "Ephemeris: refitted\nBody"
  STDOUT_NOT "\\*")
cli_test(refitted_marked_past_its_span ARGS 2450-01-01 STATUS 0
  STDOUT "Moon +[0-9.]+ @@Pluto +15[0-9][.][0-9]+ @@Chiron\\* +- +- @@Vesta\\* +- +- @@\\* no position outside 1800-2400, the span of its ephemeris"
  STDOUT_NOT "\\+ from the written tables")
cli_test(written_tables_marked_past_their_span ARGS --any-epoch@@3500-01-01 STATUS 0
  STDOUT "Moon~ +[0-9.]+ @@Mercury\\+~ +[0-9.]+ @@Pluto\\+~ +[0-9.]+ @@\\+ from the written tables, outside the refitted span \\(Mercury to Pluto 0000-01-01 to 3000-01-01 TT, the Moon 0000-01-01 to 4000-01-01 TT\\)")
# Each body's value names the tables it came from: in 3500 (beyond the years the tool stands
# behind) the default places Mars by the written tables and gives Chiron no position, which is
# no failure; in 2024 both are refitted.
cli_test(json_names_each_bodys_ephemeris ARGS --any-epoch@@--format@@json@@--bodies@@mars,chiron@@3500-01-01
  STATUS 0 JSON STDOUT "\"mars\":{[^}]*\"ephemeris\":\"written tables\",\"extrapolated\":true}@@\"chiron\":{[^}]*\"ephemeris\":null,\"note\":\"outside 1800-2400, the span of its ephemeris\",\"extrapolated\":true}")
cli_test(events_name_the_written_tables ARGS events@@--any-epoch@@--format@@csv@@--bodies@@mars@@--from@@3500-01-01@@--to@@3500-03-01
  STATUS 0 STDOUT ",written tables,Mars,ingress,Sag,")
# Just after the equinox of 2024-03-20 the engine gives the Sun a hair below 0 (-0.000336, the
# C functions' value); every output gives it in [0, 360), in both ephemerides.
cli_test(sun_just_after_the_equinox_in_0_to_360 ARGS --format@@json@@--bodies@@sun@@2024-03-20T03:06Z
  STATUS 0 JSON STDOUT "\"longitude\":359\\.9996[0-9]+,\"position\":\"29°59' Pis\"")
cli_test(sun_just_after_the_equinox_as_written ARGS --format@@csv@@--as-written@@--bodies@@sun@@2024-03-20T03:06Z
  STATUS 0 STDOUT ",as written,359\\.9996[0-9]+,29°59' Pis,")
cli_test(csv_names_each_bodys_ephemeris ARGS --format@@csv@@--bodies@@mars,chiron@@2024-01-01
  STATUS 0 STDOUT ",mars_ephemeris,@@,refitted,[^\n]*,refitted,1\n")
cli_test(fitted_range_unmarked_inside ARGS 1950-01-01 STATUS 0 STDOUT "Chiron +[0-9]"
  STDOUT_NOT "\\*")
# JSON: a schema and its version first; the bodies keyed by their names in lower case.  The
# Sun on 2024-01-01 0h UT, from swetest (JPL-based): speed 1.01898 degrees a day, distance
# 0.983318 AU, right ascension 280.92096 degrees; its latitude is 0 by construction.
cli_test(json_single_moment ARGS --format@@json@@--as-written@@2024-01-01 STATUS 0 JSON
  STDOUT "^{\"schema\":\"astrekon\\.positions\",\"version\":2,\"time\":\"2024-01-01T00:00:00\"@@\"time_scale\":\"UT\"@@\"ephemeris\":\"as written\"@@\"delta_t\":69\\.[0-9]+@@\"sun\":{\"name\":\"Sun\",\"longitude\":280\\.0[0-9]+,\"position\":\"10°02' Cap\",\"sign\":\"Cap\",\"sign_degrees\":10,\"sign_minutes\":2,\"sign_seconds\":[0-9]+,\"retrograde\":false,\"declination\":-23\\.0[0-9],\"speed\":1\\.01[89][0-9]*,\"latitude\":0,\"distance_au\":0\\.9833[0-9]*,\"right_ascension\":280\\.92[0-9]*,\"in_fitted_range\":null,\"ephemeris\":\"as written\"}@@\"name\":\"Moon\".*\"distance_km\":@@\"name\":\"Chiron\".*\"in_fitted_range\":false")
cli_test(json_tt_has_no_ut ARGS --format@@json@@--tt@@1950-01-01 STATUS 0 JSON
  STDOUT "\"jd_ut\":null,\"delta_t\":null@@\"ephemeris\":\"refitted\"@@\"name\":\"Ceres\"[^}]*\"in_fitted_range\":true")
cli_test(csv_header_and_row ARGS --format@@csv@@--bodies@@sun,chiron@@2024-01-01 STATUS 0 LINES 2
  STDOUT "^time,time_scale,jd_ut,delta_t,jd_tt,ephemeris,sun_longitude,sun_position,sun_retrograde,sun_declination,sun_speed,sun_latitude,sun_distance_au,sun_right_ascension,sun_ephemeris,chiron_longitude,chiron_position,chiron_retrograde,chiron_declination,chiron_speed,chiron_latitude,chiron_distance_au,chiron_right_ascension,chiron_ephemeris,chiron_in_fitted_range@@2024-01-01T00:00:00,UT,2460310\\.50000000,69\\.[0-9]+,2460310\\.500[0-9]+,refitted,280\\.0[0-9]+,10°02' Cap,0,-23\\.0[0-9]+,1\\.01[89][0-9]*,0,0\\.9833[0-9]*,280\\.92[0-9]*,refitted,[0-9.]+,[0-9]+°[0-9][0-9]' Ari,[01],[0-9.]+,-?[0-9.]+,-?[0-9.]+,[0-9.]+,[0-9.]+,refitted,1")
cli_test(csv_as_written ARGS --format@@csv@@--as-written@@--bodies@@chiron@@2024-01-01 STATUS 0
  LINES 2 STDOUT ",as written,[0-9.]+,[0-9]+°[0-9][0-9]' Ari,[01],[0-9.]+,-?[0-9.]+,-?[0-9.]+,[0-9.]+,[0-9.]+,as written,0\n")
cli_test(amend_ceres_moves_ceres_in_1914 ARGS --as-written@@--amend-ceres@@1914-06-28 STATUS 0
  COMPARE_ARGS --as-written@@1914-06-28 COMPARE_LINE "Ceres " COMPARE DIFFER)
cli_test(amend_ceres_leaves_vesta ARGS --as-written@@--amend-ceres@@1914-06-28 STATUS 0
  COMPARE_ARGS --as-written@@1914-06-28 COMPARE_LINE "Vesta " COMPARE SAME)
# The refitted ephemeris moves the bodies it mends (the others it gives in double, within the
# written engine's rounding: default_ephemeris_test and refitted_test hold them to it).
cli_test(refitted_moves_pallas ARGS 1986-01-01 STATUS 0
  COMPARE_ARGS --as-written@@1986-01-01 COMPARE_LINE "Pallas " COMPARE DIFFER)
cli_test(amend_ceres_outside_its_segment ARGS --amend-ceres@@1950-06-28 STATUS 0
  COMPARE_ARGS 1950-06-28 COMPARE_LINE "Ceres " COMPARE SAME)

# --precision: the same truncated position to the second or in decimal degrees.  Mercury,
# retrograde from 2023-12-13, moved back into Sagittarius on 2023-12-23: an ingress entered
# backwards is shown at the sign's last second (never rounded up into the next sign).
cli_test(precision_seconds ARGS --precision@@seconds@@--bodies@@sun@@2000-01-01T12:00Z STATUS 0
  STDOUT "Sun +280\\.36[0-9]+ +10°2[12]'[0-5][0-9]\" Cap  +-23\\.0[0-9]")
cli_test(precision_decimal ARGS --precision@@DECIMAL@@--bodies@@sun@@2000-01-01T12:00Z STATUS 0
  STDOUT " Position +Decl\\. +Speed\nSun +280\\.36[0-9]+ +10\\.36[0-9][0-9]° Cap  +-23\\.0[0-9]")
cli_test(precision_seconds_of_a_retrograde_ingress
  ARGS events@@--precision@@seconds@@--from@@2023-12-20@@--to@@2023-12-26@@--bodies@@mercury
  STATUS 0 STDOUT "\n2023-12-2[234] [0-9:]+ +Mercury +enters Sagittarius \\(R\\) +[0-9.]+ +29°59'59\" Sag\n")
cli_test(precision_decimal_of_the_equinox
  ARGS events@@--precision@@decimal@@--from@@2024-03-19@@--to@@2024-03-21@@--bodies@@sun STATUS 0
  STDOUT "\n2024-03-20 03:0[5-7] +Sun +enters Aries +0\\.0000 +0\\.0000° Ari\n")
# A quote in a CSV field is doubled inside quotes, and escaped in JSON.
cli_test(precision_seconds_in_csv
  ARGS --format@@csv@@--precision@@seconds@@--bodies@@sun@@2000-01-01T12:00Z STATUS 0 LINES 2
  STDOUT ",280\\.36[0-9]+,\"10°2[12]'[0-5][0-9]\"\" Cap\",0,")
cli_test(precision_seconds_in_json
  ARGS --format@@json@@--precision@@seconds@@--bodies@@sun@@2000-01-01T12:00Z STATUS 0 JSON
  STDOUT "\"position\":\"10°2[12]'[0-5][0-9]\\\\\" Cap\"")
# ASCII on request, and for tables when the locale's character set is not UTF-8; CSV and JSON
# stay the same in every locale.
cli_test(ascii_table ARGS --ascii@@2000-01-01T12:00Z STATUS 0
  STDOUT "Delta T 63\\.8[0-9] s@@Sun +280\\.36[0-9]+ +10d22' Cap@@latitude 5\\.17[0-9]+ deg, @@\\(5d02' Leo\\)@@obliquity used 23\\.4[0-9]+ deg\n"
  STDOUT_NOT "°@@Δ")
cli_test(ascii_range_header ARGS --ascii@@--from@@2024-01-01@@--to@@2024-01-02@@--bodies@@sun STATUS 0
  STDOUT "^Ephemeris: refitted\nDate \\(UT\\) +dT s +Sun\n" STDOUT_NOT "°@@Δ")
cli_test(ascii_in_the_c_locale ARGS 2000-01-01T12:00Z STATUS 0 LOCALE C
  STDOUT "Delta T 63\\.8[0-9] s@@10d22' Cap" STDOUT_NOT "°@@Δ")
cli_test(csv_unchanged_in_the_c_locale ARGS --format@@csv@@--bodies@@sun@@2000-01-01T12:00Z
  STATUS 0 LOCALE C STDOUT ",10°22' Cap,")
# Formats, precisions and body names in any case, spaces after the commas.
cli_test(names_in_any_case_and_spaced_lists
  ARGS "--format@@JSON@@--bodies@@Sun,  moon ,MARS@@2024-01-01" STATUS 0 JSON
  STDOUT "\"sun\":{\"name\":\"Sun\"@@\"moon\":{\"name\":\"Moon\"@@\"mars\":{\"name\":\"Mars\""
  STDOUT_NOT "\"venus\"")

# --no-speed leaves the speeds out and says so: null in JSON, - in the table (the Sun's other
# fields as with them).
cli_test(no_speed_json ARGS --no-speed@@--format@@json@@--bodies@@sun@@2024-01-01 STATUS 0 JSON
  STDOUT "\"declination\":-23\\.0[0-9]+,\"speed\":null,\"latitude\":0,\"distance_au\":0\\.9833")
cli_test(no_speed_table ARGS --no-speed@@--bodies@@sun@@2024-01-01 STATUS 0
  STDOUT "\nSun +280\\.0[0-9]+ +10°02' Cap +-23\\.0[0-9] +-\n")

# --- --batch: one moment a line of standard input, one result a line, in the order read
set(batch_lines "2000-01-01T12:00Z\\n\\n  # a comment\\n--jd 2451545.0\r\\n2024-01-01 # with a comment\\n")
cli_test(batch_table ARGS --batch@@--bodies@@sun STATUS 0 LINES 5 INPUT "${batch_lines}"
  STDOUT "^Ephemeris: refitted\nDate \\(UT\\) +ΔT s +Sun\n2000-01-01 12:00:00 +63\\.8 +280\\.36[0-9]+ +10°22' Cap +-23\\.0[0-9] +1\\.01[0-9]+\n2000-01-01 12:00:00 +63\\.8 +280\\.36[0-9]+ +10°22' Cap +-23\\.0[0-9] +1\\.01[0-9]+\n2024-01-01 00:00:00 +69\\.[0-9] +280\\.0[0-9]+ +10°02' Cap +-23\\.0[0-9] +1\\.01[0-9]+\n$")
cli_test(batch_jsonl_one_object_a_line ARGS --format@@jsonl@@--bodies@@sun,moon@@- STATUS 0 LINES 3
  INPUT "${batch_lines}"
  STDOUT "^{\"schema\":\"astrekon\\.positions\",[^\n]*\"time\":\"2000-01-01T12:00:00\"[^\n]*\"moon\":{[^\n]*}}}\n{[^\n]*}}}\n{[^\n]*\"time\":\"2024-01-01T00:00:00\"[^\n]*}}}\n$")
# --format json is one document for a batch too: an array of the lines' objects.
cli_test(batch_json_one_document ARGS --format@@json@@--bodies@@sun,moon@@- STATUS 0 JSON JSON_LENGTH 3
  INPUT "${batch_lines}")
# --format jsonl: the records of a range, of events and of aspects one a line, nothing around
# them; each line one JSON object.
foreach(run "range;--from@@2024-01-01@@--to@@2024-01-03@@--bodies@@sun;3"
            "events;events@@--from@@2024-01-01@@--to@@2024-02-01@@--bodies@@sun;1"
            "aspects;aspects@@2024-03-20T03:06@@--bodies@@sun,moon,mars;1"
            "moment;2024-03-20@@--bodies@@sun;1")
  list(GET run 0 what)
  list(GET run 1 args)
  list(GET run 2 lines)
  cli_test(jsonl_${what} ARGS ${args}@@--format@@jsonl STATUS 0 LINES ${lines}
    STDOUT "^({\"schema\":\"astrekon\\.[a-z]+\",[^\n]*}\n)+$")
endforeach()
cli_test(batch_stops_at_a_bad_line ARGS --batch@@--format@@csv@@--bodies@@sun STATUS 2 LINES 2
  INPUT "2000-01-01\\nnoon\\n2024-01-01\\n"
  STDOUT "^time,@@\n2000-01-01T00:00:00,UT," STDOUT_NOT "2024-01-01"
  STDERR "^astrekon: line 2: invalid date-time 'noon': expected YYYY-MM-DD[^\n]*\n$")
cli_test(batch_keep_going ARGS --batch@@--keep-going@@--format@@csv@@--bodies@@sun STATUS 2
  LINES 3 INPUT "2000-01-01\\n2024-02-30\\n2024-01-01"
  STDOUT "\n2000-01-01T00:00:00,UT,@@\n2024-01-01T00:00:00,UT,"
  STDERR "^astrekon: line 2: invalid date-time '2024-02-30': February 2024 has 29 days\n$")
string(REPEAT "2" 300 long_line)
cli_test(batch_line_too_long ARGS --batch STATUS 2 LINES 0 INPUT "${long_line}\\n"
  STDERR "^astrekon: line 1: longer than 256 characters\n$")
cli_test(batch_empty_input ARGS --batch STATUS 0 LINES 0 INPUT "")

# --- Ranges
# A range of more than one chunk of rows (4096), across the end of the minor bodies' fitted
# span, on one thread and on nine: the same text byte for byte (each thread computes its rows
# and makes their text; the text is written in order).  The same for the event search.
foreach(format table csv json)
  cli_test(range_${format}_same_on_one_and_nine_threads
    ARGS --from@@1999-10-01@@--to@@2000-04-01@@--step@@1h@@--format@@${format}@@--threads@@1
    STATUS 0
    COMPARE_ARGS --from@@1999-10-01@@--to@@2000-04-01@@--step@@1h@@--format@@${format}@@--threads@@9
    COMPARE WHOLE)
endforeach()
# A daily range's rows share the moments of their speeds' differences; each row must still be
# what its moment gives alone (--batch computes each line by itself): 60 days across the end
# of the written minor-body fits on 2000-01-01 (where the differences turn one-sided), as
# written and refitted with a fixed Delta T (tool_range_on_nine_threads_as_on_one above compares
# a daily range on one thread and on nine, whose slices share among themselves only).
set(daily_lines "")
foreach(day RANGE 0 59)
  math(EXPR jd "2451514 + ${day}")  # JD 2451514.5 is 1999-12-02 0h
  string(APPEND daily_lines "--jd ${jd}.5\\n")
endforeach()
foreach(variant as-written delta-t)
  if(variant STREQUAL "as-written")
    set(options "--as-written")
  else()
    set(options "--delta-t@@30")
  endif()
  cli_test(range_speeds_as_each_moment_alone_${variant}
    ARGS --batch@@--format@@csv@@${options} INPUT "${daily_lines}" STATUS 0
    COMPARE_ARGS --from@@1999-12-02@@--to@@2000-01-30@@--format@@csv@@${options}@@--threads@@1
    COMPARE WHOLE)
endforeach()
cli_test(events_same_on_one_and_nine_threads
  ARGS events@@--from@@1985-01-01@@--to@@2015-01-01@@--format@@csv@@--threads@@1 STATUS 0
  COMPARE_ARGS events@@--from@@1985-01-01@@--to@@2015-01-01@@--format@@csv@@--threads@@9
  COMPARE WHOLE)
# A range's row holds what the single moment's table does for each body: longitude, position,
# declination and speed (the Sun on 2024-01-01 at 10° Capricorn, declination -23.0°, moving
# 1.019° a day by swetest).
cli_test(range_table_one_row_per_moment
  ARGS --from@@2024-01-01@@--to@@2024-01-02@@--step@@6h@@--bodies@@sun,moon STATUS 0 LINES 7
  STDOUT "^Ephemeris: refitted\nDate \\(UT\\) +ΔT s +Sun +Moon@@2024-01-01 06:00:00 +69\\.[0-9] +280\\.[0-9]+ +10°1[0-9]' Cap +-23\\.0[0-9] +1\\.01[89][0-9] +1[0-9][0-9]\\.[0-9]+ @@2024-01-02 00:00:00")
cli_test(range_half_hour_steps_include_the_end
  ARGS --from@@2024-01-01T00:00@@--to@@2024-01-01T01:00@@--step@@30m@@--format@@csv STATUS 0
  LINES 4 STDOUT "2024-01-01T01:00:00,UT")
cli_test(range_json_array ARGS --from@@2024-01-01@@--to@@2024-01-03@@--format@@json STATUS 0
  JSON JSON_LENGTH 3)
cli_test(range_step_in_weeks_and_threads
  ARGS --from@@2024-01-01@@--to@@2024-12-31@@--step@@1w@@--threads@@4@@--format@@csv STATUS 0
  LINES 54 STDOUT "2024-12-30T00:00:00")
cli_test(range_same_from_and_to ARGS --from@@2024-01-01@@--to@@2024-01-01@@--bodies@@sun STATUS 0
  LINES 3)
# The fits end at T = 1, JD 2451545.0 (TT): 2000-01-01 00:00 UT is inside, 12:00 UT outside.
cli_test(range_marks_minor_bodies
  ARGS --as-written@@--from@@2000-01-01@@--to@@2000-01-01T12:00@@--step@@12h@@--bodies@@ceres STATUS 0
  STDOUT "2000-01-01 00:00:00 +[0-9.]+ +[0-9.]+ +[0-9]+°[0-9][0-9]' [A-Z][a-z][a-z] +-?[0-9.]+ +-?[0-9.]+\n2000-01-01 12:00:00 +[0-9.]+ +[0-9.]+ +[0-9]+°[0-9][0-9]' [A-Z][a-z][a-z] +-?[0-9.]+ +-?[0-9.]+\\*\n@@\\* outside its fitted range")

# --- Bad input: exit status 2, a one-line message naming the bad value, no output
function(cli_error name args message)
  cli_test(${name} ARGS "${args}" STATUS 2 STDERR "^astrekon: ${message}")
endfunction()
cli_error(error_day_beyond_the_month 2023-02-30 "invalid date-time '2023-02-30': February 2023 has 28 days")
cli_error(error_hour_25 2024-01-01T25:00 "invalid date-time '2024-01-01T25:00': hour 25 ")
cli_error(error_time_without_date 25:00 "invalid date-time '25:00': expected YYYY-MM-DD")
cli_error(error_minute_60 2024-01-01T12:60 "invalid date-time '2024-01-01T12:60': minute 60 ")
cli_error(error_no_leap_second 2024-01-01T23:59:60 "invalid date-time '2024-01-01T23:59:60': second 60: 2024-01-01 \\(UTC\\) ended with no leap second")
cli_error(error_empty_date <empty> "invalid date-time '': empty")
cli_error(error_date_dropped_by_the_reform 1582-10-10 "invalid date-time '1582-10-10': the days 1582-10-05 to 1582-10-14 do not exist")
cli_error(error_month_13 2024-13-01 "invalid date-time '2024-13-01': month 13 ")
cli_error(error_trailing_text 2024-01-01T12:00Zx "invalid date-time '2024-01-01T12:00Zx'")
cli_error(error_bad_from_date --from@@2024-02-30@@--to@@2024-03-01 "invalid --from '2024-02-30': February 2024 has 29 days")
cli_error(error_unknown_option --frobnicate "unknown option '--frobnicate'")
cli_error(error_unknown_short_option -x "unknown option '-x'")
cli_error(error_option_without_value --offset "option --offset needs a value")
cli_error(error_flag_with_value --tt=yes "option --tt takes no value")
cli_error(error_non_numeric_offset --offset@@abc "invalid number for --offset: 'abc'")
cli_error(error_number_with_trailing_text --offset@@12deg "invalid number for --offset: '12deg'")
cli_error(error_nan_offset --offset@@nan "invalid number for --offset: 'nan'")
cli_error(error_infinite_jd --jd@@inf "invalid number for --jd: 'inf'")
cli_error(error_overflowing_delta_t --delta-t@@1e999 "invalid number for --delta-t: '1e999' is not finite")
# Bounded: a Delta T of 1e16 s hung events and graph, one of 1e300 gave NaN positions; an
# offset of 3.4e38 put every body at 224 degrees.
cli_error(error_delta_t_beyond_a_day --delta-t@@86400.001 "invalid --delta-t '86400.001': at most 86400 seconds")
cli_error(error_delta_t_huge events@@--from@@2024-01-01@@--to@@2024-03-01@@--delta-t@@1e16@@--bodies@@sun "invalid --delta-t '1e16': at most 86400 seconds")
cli_error(error_offset_beyond_a_turn --offset@@-360.5 "invalid --offset '-360.5': at most 360 degrees either way")
cli_error(error_offset_huge --offset@@3.4e38 "invalid --offset '3.4e38': at most 360 degrees")
cli_test(delta_t_of_a_day_taken ARGS --delta-t@@-86400@@2024-01-01 STATUS 0 STDOUT "-86400\\.00 s \\(given\\)")
cli_test(offset_of_a_turn_taken ARGS --offset@@360@@2024-01-01 STATUS 0 STDOUT "offset of 360")
# The years the positions are good for (0 to 2999, docs/epoch-span.md): a moment beyond them is
# refused, or with --any-epoch computed with every body marked as extrapolated.  Guards year
# 1,000,000's Moon at -5,032,068 km and 5,792 events of year 900000 listed as if they held.
cli_error(error_moment_beyond_the_trusted_years -0001-12-31T23:59 "the moment '-0001-12-31T23:59' is outside the years 0 to 2999 that the positions are good for; --any-epoch computes it anyway")
cli_error(error_range_beyond_the_trusted_years --from@@2999-12-01@@--to@@3000-01-01 "--to '3000-01-01' is outside the years 0 to 2999")
cli_error(error_events_beyond_the_trusted_years events@@--from@@900000-01-01@@--to@@900001-01-01 "--from '900000-01-01' is outside the years 0 to 2999")
cli_error(error_jd_beyond_the_trusted_years --jd@@1e8 "--jd '1e8' is outside the years 0 to 2999")
cli_test(trusted_years_end_at_2999 ARGS --bodies@@sun@@2999-12-31T23:59 STATUS 0 STDOUT_NOT "~")
cli_test(any_epoch_marks_every_body ARGS --any-epoch@@--bodies@@sun,moon,pluto@@-3000-01-01 STATUS 0
  STDOUT "\nSun~ @@\nMoon\\+~ @@\nPluto\\+~ @@\n~ extrapolated: outside the years 0 to 2999, where the positions are within 1' of the reference\n")
cli_test(any_epoch_marks_json ARGS --any-epoch@@--format@@json@@--bodies@@sun,chiron@@3000-01-01 STATUS 0 JSON
  STDOUT "\"sun\":{[^}]*\"extrapolated\":true}@@\"chiron\":{[^}]*\"extrapolated\":true}")
cli_test(any_epoch_marks_events ARGS events@@--any-epoch@@--format@@json@@--bodies@@sun@@--from@@2999-12-01@@--to@@3000-01-31 STATUS 0 JSON
  STDOUT "\"time\":\"2999-12-[^}]*\"extrapolated\":false}@@\"time\":\"3000-01-[^}]*\"extrapolated\":true}")
cli_test(any_epoch_marks_csv ARGS --any-epoch@@--format@@csv@@--bodies@@sun@@--from@@2999-12-31@@--to@@3000-01-01 STATUS 0 LINES 3
  STDOUT ",extrapolated\n@@^[^\n]*\n2999-12-31T[^\n]*,0\n3000-01-01T[^\n]*,1\n$")
# The events' CSV and the aspects, transits and returns say so too (the Sun's ingresses of
# 2999-12 and 3000-01 fall either side of the last trusted year's end).
cli_test(any_epoch_marks_events_csv ARGS events@@--any-epoch@@--format@@csv@@--bodies@@sun@@--from@@2999-12-01@@--to@@3000-01-31 STATUS 0 LINES 3
  STDOUT ",extrapolated\n@@\n2999-12-[^\n]*,0\n3000-01-[^\n]*,1\n$")
cli_test(any_epoch_marks_aspects ARGS aspects@@--any-epoch@@5000-01-01 STATUS 0
  STDOUT "\n~ extrapolated: outside the years 0 to 2999")
cli_test(any_epoch_marks_aspects_json ARGS aspects@@--any-epoch@@--format@@json@@5000-01-01 STATUS 0 JSON
  STDOUT "\"extrapolated\":true}")
cli_test(any_epoch_marks_returns ARGS return@@--any-epoch@@--natal@@1990-01-01@@--body@@sun@@--from@@4999-06-01@@--to@@5000-06-01 STATUS 0
  STDOUT " Sun~ +returns@@\n~ extrapolated: outside the years 0 to 2999")
cli_error(error_jd_beyond_the_calendar --jd@@1e300 "invalid --jd '1e300': outside the calendar")
# The whole calendar is taken, to its last day, and nothing past it, offset from UTC included.
cli_test(calendar_last_day ARGS --any-epoch@@999999-12-31 STATUS 0 STDOUT "^\\+999999-12-31 00:00:00 UT")
cli_test(calendar_late_jd ARGS --any-epoch@@--jd@@366000000 STATUS 0 STDOUT "^\\+997361-11-11 12:00:00 UT")
cli_error(error_offset_beyond_the_calendar 1000000-12-31T23:00-05:00 "invalid date-time '1000000-12-31T23:00-05:00': outside the calendar's span")
cli_error(error_zero_step --from@@2024-01-01@@--to@@2024-01-02@@--step@@0h "invalid step '0h': the step must be above zero")
cli_error(error_negative_step --from@@2024-01-01@@--to@@2024-01-02@@--step@@-1d "invalid step '-1d': the step must be above zero")
cli_error(error_step_without_unit --from@@2024-01-01@@--to@@2024-01-02@@--step@@2 "invalid step '2': expected a number and a unit")
cli_error(error_to_before_from --from@@2024-01-02@@--to@@2024-01-01 "--to 2024-01-01 is before --from 2024-01-02")
cli_error(error_from_without_to --from@@2024-01-01 "--from needs --to")
cli_error(error_step_without_range --step@@1d "--step needs --from and --to")
cli_error(error_unknown_body --bodies@@sun,marz "unknown body 'marz' in --bodies")
cli_error(error_empty_body_name --bodies@@sun,,moon "invalid --bodies 'sun,,moon': an empty name")
cli_error(error_unknown_format --format@@xml "unknown format 'xml'")
cli_error(error_unknown_precision --precision@@hours "unknown precision 'hours' \\(minutes, seconds or decimal\\)")
# JD 2086307.5 (1000-01-01, Julian) to 2816422.5 (2999-01-01, Gregorian; Meeus ch. 7): 730115
# days, a row a minute and one more.
cli_error(error_absurd_range --from@@1000-01-01@@--to@@2999-01-01@@--step@@1m "the range has 1051365601 rows, more than 10000000: .*--force")
cli_error(error_two_moments 2024-01-01@@2024-01-02 "unexpected argument '2024-01-02'")
cli_error(error_moment_and_jd 2024-01-01@@--jd@@2451545 "give either a moment or --jd, not both")
cli_error(error_range_and_moment 2024-01-01@@--from@@2024-01-01@@--to@@2024-01-02 "a range \\(--from/--to\\) takes no other moment")
cli_error(error_tt_with_delta_t --tt@@--delta-t@@60 "--tt and --delta-t exclude each other")
cli_error(error_threads_zero --threads@@0 "invalid --threads '0'")
# A name a letter or two off, or the start of one name, is named back; a word near no
# subcommand is still read as a moment.
cli_error(error_mistyped_subcommand event@@--from@@2024-01-01@@--to@@2024-12-31 "unknown subcommand 'event': did you mean 'events'\\? ")
cli_error(error_mistyped_help_topic help@@grpah "unknown subcommand 'grpah': did you mean 'graph'\\? ")
cli_error(error_unknown_help_topic help@@sunrise "unknown subcommand 'sunrise' \\(see")
cli_error(error_word_near_no_subcommand sunrise "invalid date-time 'sunrise': expected YYYY-MM-DD")
cli_error(error_mistyped_option --formt@@json "unknown option '--formt'; did you mean --format\\? ")
cli_error(error_swapped_letters_in_option --bodeis@@sun "unknown option '--bodeis'; did you mean --bodies\\? ")
cli_error(error_start_of_an_option --amend "unknown option '--amend'; did you mean --amend-ceres\\? ")
# An option with a value is given once, the zone too (a second would silently override it);
# the empty list of --aspects is named, not taken for the moment.
cli_error(error_option_given_twice --format@@json@@--format@@csv "--format is given twice: give it once")
cli_error(error_output_given_twice graph@@--from@@2024-01-01@@--to@@2024-02-01@@-o@@a.svg@@--output@@b.svg "--output is given twice: give it once")
cli_error(error_empty_aspects_after_equals aspects@@--aspects=@@2024-01-01 "invalid --aspects '': an empty list")
cli_error(error_range_option_in_places places@@Berlin@@--from@@2024-01-01 "--from is not an option of places")
# A mistyped value is named back with the value it was most likely meant to be.
cli_error(error_mistyped_body --bodies@@sun,mrs "unknown body 'mrs' in --bodies; did you mean 'mars'\\? \\(known: ")
cli_error(error_mistyped_return_body return@@--body@@mon@@--natal@@2000-01-01@@--from@@2024-01-01@@--to@@2024-02-01 "unknown body 'mon' in --body; did you mean 'moon'\\? ")
cli_error(error_mistyped_house_system --at@@52,13@@--houses@@placdus "unknown house system 'placdus' for --houses; did you mean 'placidus'\\? \\(one of placidus ")
cli_error(error_mistyped_ayanamsa --sidereal@@lahri "unknown ayanamsa 'lahri' for --sidereal; did you mean 'lahiri'\\? ")
cli_error(error_mistyped_format --format@@jsn "unknown format 'jsn'; did you mean 'json'\\? ")
cli_error(error_far_from_every_body --bodies@@xyzzy "unknown body 'xyzzy' in --bodies \\(known: ")
cli_error(error_option_of_another_subcommand events@@--force@@--from@@2024-01-01@@--to@@2024-02-01 "--force is not an option of events \\(it is one of positions\\)")
cli_error(error_batch_with_a_moment --batch@@2024-01-01 "--batch reads its moments from standard input, not the command line")
cli_error(error_batch_with_a_range -@@--from@@2024-01-01@@--to@@2024-01-02 "--batch reads its moments from standard input, not a range")
cli_error(error_keep_going_without_batch --keep-going@@2024-01-01 "--keep-going is for --batch")
cli_error(error_batch_of_events events@@--batch@@--from@@2024-01-01@@--to@@2024-01-02 "--batch is not an option of events")

# --- Progress: shown on stderr for a long range when stderr is a terminal (here the
# pseudo-terminal of script), never when it is not
set(long_range --from@@2024-01-01@@--to@@2024-01-15@@--step@@1m@@--bodies@@sun)  # 20161 rows
cli_test(long_range_no_progress_without_a_terminal ARGS ${long_range} STATUS 0 LINES 20163
  STDERR "^$")
find_program(ASTREKON_SCRIPT script)
if(ASTREKON_SCRIPT AND NOT WIN32)
  string(REPLACE "@@" " " long_range_command "${long_range}")
  add_test(NAME cli_long_range_progress_on_a_terminal
    COMMAND ${CMAKE_COMMAND} -DEXE=${ASTREKON_SCRIPT}
            "-DARGS=-qec@@${cli_prefix}/${CMAKE_INSTALL_BINDIR}/astrekon ${long_range_command} >/dev/null@@/dev/null"
            -DSTATUS=0 "-DSTDOUT=astrekon: [0-9]+ of 20161 rows \\([0-9]+%\\)"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/run_cli.cmake)
  set_tests_properties(cli_long_range_progress_on_a_terminal PROPERTIES
    FIXTURES_REQUIRED astrekon_cli)
endif()

# --- events: the times are checked against published ones (UT), not against the tool.
# The equinoxes and solstices of 2024 fell at 03:06, 20:51, 12:44 and 09:20 UT, and the Sun
# enters a sign twelve times a year.  Delta T was 69.2 s in 2024 (IERS Bulletin A).
cli_test(events_sun_ingresses_of_a_year
  ARGS events@@--from@@2024-01-01@@--to@@2024-12-31@@--bodies@@sun@@--format@@csv STATUS 0
  LINES 13
  STDOUT "^time,time_scale,jd_ut,delta_t,jd_tt,ephemeris,body,event,sign,longitude,position,retrograde,in_fitted_range\n@@2024-03-20T03:0[5-7],UT,[0-9.]+,69\\.[0-9]+,[0-9.]+,refitted,Sun,ingress,Ari,0\\.00000,0°00' Ari,0,1@@2024-06-20T20:5[0-2],UT,[0-9.]+,[0-9.]+,[0-9.]+,refitted,Sun,ingress,Can,90\\.00000@@2024-09-22T12:4[3-5],UT,[0-9.]+,[0-9.]+,[0-9.]+,refitted,Sun,ingress,Lib,@@2024-12-21T09:(19|20|21),UT,[0-9.]+,[0-9.]+,[0-9.]+,refitted,Sun,ingress,Cap,")
# Mercury stood still on 2024-04-01 at 22:14 UT (27°13' Aries) and on 2024-04-25 at 12:54 UT
# (15°58' Aries); a station is flat, so its hour is allowed to be off by one.
cli_test(events_mercury_stations
  ARGS events@@--from@@2024-03-25@@--to@@2024-04-30@@--bodies@@mercury STATUS 0 LINES 4
  STDOUT "^Ephemeris: refitted\nTime \\(UT\\) +Body +Event +Longitude +Position\n@@\n2024-04-01 2[123]:[0-9][0-9] +Mercury +stations retrograde +27\\.2[0-9]+ +27°1[0-9]' Ari\n@@\n2024-04-25 1[123]:[0-9][0-9] +Mercury +stations direct +15\\.9[0-9]+ +15°5[0-9]' Ari\n")
# The full Moons of 2024-01-25 17:54, 2024-06-22 01:08 and 2024-12-15 09:02 UT, the new Moon of
# 2024-04-08 18:21 UT (the total eclipse), and the Moon's other events between them.
cli_test(events_moon_json
  ARGS events@@--from@@2024-01-01@@--to@@2024-12-31@@--bodies@@moon@@--format@@json STATUS 0 JSON
  STDOUT "\"time\":\"2024-01-25T17:5[3-5]\",\"time_scale\":\"UT\",[^}]*\"body\":\"Moon\",\"event\":\"full moon\"@@\"time\":\"2024-06-22T01:0[7-9]\"[^}]*\"event\":\"full moon\"@@\"time\":\"2024-12-15T09:0[1-3]\"[^}]*\"event\":\"full moon\"@@\"time\":\"2024-04-08T18:(20|21|22)\"[^}]*\"event\":\"new moon\"@@\"event\":\"first quarter\"@@\"event\":\"last quarter\"@@\"event\":\"ascending node\"@@\"event\":\"descending node\"@@\"event\":\"ingress\",\"sign\":\"Pis\"")
# An offset of -24 degrees moves the Sun's entry into Aries to where it stands at 24 degrees of
# the tropical zodiac, about 2024-04-13.
cli_test(events_offset_moves_the_signs
  ARGS events@@--offset@@-24@@--from@@2024-04-01@@--to@@2024-04-30@@--bodies@@sun STATUS 0
  LINES 3 STDOUT "\n2024-04-1[34] [0-9:]+ +Sun +enters Aries +0\\.0000 +0°00' Ari\n")
# Events name the moment as positions do: jd_ut, delta_t, jd_tt, and a schema first.
cli_test(events_json_names_the_moment_as_positions_do
  ARGS events@@--format@@json@@--from@@2024-03-19@@--to@@2024-03-21@@--bodies@@sun STATUS 0 JSON JSON_LENGTH 1
  STDOUT "^.\n{\"schema\":\"astrekon\\.event\",\"version\":2,\"time\":\"2024-03-20T03:0[5-7]\",\"time_scale\":\"UT\",\"jd_ut\":2460389\\.6[0-9]+,\"delta_t\":69\\.[0-9]+,\"jd_tt\":2460389\\.6[0-9]+,\"ephemeris\":\"refitted\",\"body\":\"Sun\"")
cli_test(events_json_in_tt
  ARGS events@@--tt@@--format@@json@@--from@@2024-03-19@@--to@@2024-03-21@@--bodies@@sun STATUS 0 JSON
  STDOUT "\"time_scale\":\"TT\",\"jd_ut\":null,\"delta_t\":null,\"jd_tt\":2460389\\.6")
cli_test(events_tt_scale ARGS events@@--tt@@--from@@2024-03-19@@--to@@2024-03-21@@--bodies@@sun
  STATUS 0 STDOUT "^Ephemeris: refitted\nTime \\(TT\\) @@\n2024-03-20 03:0[78] +Sun +enters Aries")
cli_test(events_none_in_the_range_header_only
  ARGS events@@--from@@2024-01-01@@--to@@2024-01-01@@--bodies@@sun STATUS 0 LINES 2
  STDOUT "^Ephemeris: refitted\nTime \\(UT\\) +Body")
cli_test(events_none_in_the_range_json
  ARGS events@@--from@@2024-01-01@@--to@@2024-01-01@@--format@@json STATUS 0 JSON JSON_LENGTH 0)
cli_test(events_minor_bodies_marked_outside_their_fit
  ARGS events@@--as-written@@--from@@2024-01-01@@--to@@2024-12-31@@--bodies@@chiron STATUS 0
  STDOUT "\n2024-[0-9-]+ [0-9:]+ +Chiron\\* +stations retrograde@@\\* outside its fitted range")

# --- aspects, transits, return: against published moments, and the natal positions the tool's
# positions command gives (1990-05-17 14:30 UT: the Sun 26°25' Taurus, Neptune 14°19' Capricorn).
# The new Moon of 2024-01-11 11:57 UT is the Sun's conjunction with the Moon.
cli_test(events_aspects_with_the_other_events
  ARGS events@@--aspects@@--from@@2024-01-11@@--to@@2024-01-12@@--bodies@@sun,moon STATUS 0
  STDOUT "\n2024-01-11 11:5[6-8] +Moon +new moon @@\n2024-01-11 11:5[6-8] +Sun +conjunction Moon +290\\.7")
cli_test(events_aspects_csv_columns
  ARGS events@@--aspects@@square,trine@@--from@@2024-01-01@@--to@@2024-01-03@@--format@@csv
  STATUS 0
  STDOUT "^time,time_scale,jd_ut,delta_t,jd_tt,ephemeris,body,event,sign,longitude,position,retrograde,in_fitted_range,aspect,other,other_longitude,natal\n@@,Sun,aspect,Cap,[0-9.]+,[^,]+,0,1,trine,Moon,@@,station direct,Sag,[^\n]*,,,,\n"
  STDOUT_NOT ",sextile,")
# The Sun passed Neptune on 2024-03-17 (published almanacs); three days later it stands about
# 2.5 degrees beyond it, the conjunction separating.
cli_test(aspects_of_a_chart ARGS aspects@@2024-03-20T03:06@@--at@@52.52,13.405 STATUS 0
  STDOUT "^2024-03-20 03:06 UT @@\nSun +conjunction +Neptune +2°[2-4][0-9]' +2°[2-4][0-9]' +separating\n@@ (Ascendant|Midheaven) ")
cli_test(aspects_json ARGS aspects@@2024-03-20T03:06@@--aspects@@all@@--format@@json STATUS 0 JSON
  STDOUT "\"first\":\"Sun\",\"aspect\":\"conjunction\",\"second\":\"Neptune\"")
# Saturn stationed at 19°25' Pisces on 2024-06-29 and at 12°45' Pisces on 2024-11-15
# (published): it passed the sextile to natal Neptune at 14°19' Pisces three times, the second
# retrograde.
cli_test(transits_every_pass_around_a_station
  ARGS transits@@--natal@@1990-05-17T14:30@@--from@@2024-01-01@@--to@@2025-01-01@@--bodies@@saturn
  STATUS 0
  STDOUT "\n2024-0[3-5]-[0-9]+ [0-9:]+ +Saturn +sextile natal Neptune +344\\.32[0-9]+ +14°19' Pis\n@@\n2024-(09|10)-[0-9]+ [0-9:]+ +Saturn +sextile natal Neptune \\(R\\) +344\\.32[0-9]+@@\n2024-1[12]-[0-9]+ [0-9:]+ +Saturn +sextile natal Neptune +344\\.32[0-9]+")
cli_test(transits_json_with_the_angles
  ARGS transits@@--natal@@1990-05-17T14:30@@--at@@52.52,13.405@@--from@@2024-01-01@@--to@@2024-03-01@@--format@@json
  STATUS 0 JSON STDOUT "\"event\":\"transit\"[^}]*\"natal\":true@@\"other\":\"(Ascendant|Midheaven)\"")
cli_test(return_of_the_sun_once_a_year
  ARGS return@@--natal@@1990-05-17T14:30@@--body@@sun@@--from@@2024-01-01@@--to@@2026-01-01@@--at@@52.52,13.405
  STATUS 0 LINES 4
  STDOUT "\n2024-05-1[67] [0-9:]+ +Sun +returns +56\\.424[0-9] +26°25' Tau +Asc [0-9]+°[0-9]+' [A-Z][a-z][a-z] +MC @@\n2025-05-1[67] ")
cli_test(return_json_with_the_return_chart
  ARGS return@@--natal@@1990-05-17T14:30@@--body@@sun@@--from@@2024-01-01@@--to@@2025-01-01@@--at@@52.52,13.405@@--format@@json
  STATUS 0 JSON JSON_LENGTH 1
  STDOUT "\"event\":\"return\"[^}]*\"ascendant\":[0-9.]+,\"midheaven\":[0-9.]+,\"house_system\":\"placidus\",\"cusps\":\\[[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+\\]")
cli_error(aspects_error_unknown_aspect aspects@@--aspects@@squar@@2024-01-01 "unknown aspect 'squar' in --aspects; did you mean 'square'\\? \\(known: conjunction, ")
cli_error(aspects_error_orb_too_wide aspects@@--orb@@square=16@@2024-01-01 "invalid --orb '16': an orb is 0 to 15 degrees")
cli_error(aspects_error_negative_orb aspects@@--orb@@-1@@2024-01-01 "invalid --orb '-1': an orb is 0 to 15 degrees")
cli_error(aspects_error_bad_place aspects@@--at@@95,10@@2024-01-01 "invalid --at '95,10': the latitude '95' is beyond 90 degrees")
cli_error(aspects_error_range aspects@@--from@@2024-01-01@@--to@@2024-02-01 "aspects takes one moment, not --from and --to")
cli_error(transits_error_bad_natal transits@@--natal@@1990-02-30@@--from@@2024-01-01@@--to@@2025-01-01 "invalid --natal '1990-02-30': February 1990 has 28 days")
cli_error(transits_error_without_natal transits@@--from@@2024-01-01@@--to@@2025-01-01 "transits needs --natal WHEN")
cli_error(transits_error_reversed transits@@--natal@@1990-01-01@@--from@@2025-01-01@@--to@@2024-01-01 "--to 2024-01-01 is before --from 2025-01-01")
cli_error(transits_error_unknown_body transits@@--natal@@1990-01-01@@--bodies@@sol@@--from@@2024-01-01@@--to@@2025-01-01 "unknown body 'sol' in --bodies")
# The Moon's points return: the mean node of 1990-05-17 14:30 UT (the peer's 311.2277389,
# swetest -pm) comes back at 2008-12-26 23:52 UT, where the peer has it at 311.2277000, a
# minute of the node's motion short; 18.61 years later again.  A lot comes back every day.
cli_test(return_of_the_mean_node
  ARGS return@@--natal@@1990-05-17T14:30@@--body@@mean_node@@--from@@2000-01-01@@--to@@2030-01-01
  STATUS 0 LINES 4
  STDOUT "\n2008-12-26 23:5[1-3] +Mean Node +returns \\(R\\) +311\\.227[78]@@\n2027-08-0[78] ")
cli_test(return_with_the_points
  ARGS return@@--natal@@1990-05-17T14:30@@--body@@sun@@--from@@2024-01-01@@--to@@2025-01-01@@--at@@52.52,13.405@@--points@@mean_node,fortune
  STATUS 0 LINES 3 STDOUT " MC [0-9]+°[0-9]+' [A-Z][a-z][a-z]  Mean Node [0-9]+°[0-9]+' [A-Z][a-z][a-z]  Fortune [0-9]+°")
cli_test(return_points_csv_json
  ARGS return@@--natal@@1990-05-17T14:30@@--body@@mean_lilith@@--from@@2007-01-01@@--to@@2010-01-01@@--points@@true_node@@--format@@json
  STATUS 0 JSON JSON_LENGTH 1 STDOUT "\"body\":\"Lilith\",\"event\":\"return\"[^}]*\"points\":\\{\"true_node\":[0-9.]+\\}")
cli_test(return_points_csv
  ARGS return@@--natal@@1990-05-17T14:30@@--body@@sun@@--from@@2024-01-01@@--to@@2025-01-01@@--at@@52.52,13.405@@--points@@mean_node,spirit@@--format@@csv
  STATUS 0 LINES 2 STDOUT ",natal,ascendant,midheaven,mean_node,spirit\n[^\n]*,1,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+\n")
cli_error(return_error_of_a_lot return@@--natal@@1990-01-01@@--body@@fortune@@--from@@2024-01-01@@--to@@2025-01-01 "--body 'fortune': a lot or an angle turns with the sky and comes back every day")
cli_error(return_error_too_long return@@--natal@@1990-01-01@@--body@@sun@@--from@@1000-01-01@@--to@@2100-01-01 "return covers at most 1000 years")
cli_error(return_error_unknown_body return@@--natal@@1990-01-01@@--body@@sol@@--from@@2024-01-01@@--to@@2025-01-01 "unknown body 'sol' in --body")
cli_error(return_error_without_body return@@--natal@@1990-01-01@@--from@@2024-01-01@@--to@@2025-01-01 "return needs --body BODY")
cli_error(events_error_single_moment events@@2024-01-01 "events takes --from and --to, not a single moment")
cli_error(events_error_without_to events@@--from@@2024-01-01 "events needs --from and --to")
cli_error(events_error_to_before_from events@@--from@@2024-02-01@@--to@@2024-01-01 "--to 2024-01-01 is before --from 2024-02-01")
cli_error(events_error_unknown_body events@@--from@@2024-01-01@@--to@@2024-02-01@@--bodies@@pluton "unknown body 'pluton' in --bodies")
cli_error(events_error_step events@@--from@@2024-01-01@@--to@@2024-02-01@@--step@@1d "events takes no --step")
cli_error(events_error_graph_option events@@--from@@2024-01-01@@--to@@2024-02-01@@--modulus@@30 "--modulus and -o are for graph only")
cli_error(events_error_too_long events@@--from@@1000-01-01@@--to@@2100-01-01 "events covers at most 1000 years")
cli_error(error_graph_option_without_graph --from@@2024-01-01@@--to@@2024-02-01@@-o@@x.svg "--modulus and -o are for graph only")

# --- graph: the file written, run by tests/run_graph.cmake in a directory of its own
# graph_test(NAME ARGS a@@b STATUS n [STDERR re] [PREPARE FILE|DIR] [SVG_MATCH re@@re]
#            [SVG_NOT re@@re] [WRAPS n] [RETROGRADE lo@@hi] [RENDER])
function(graph_test name)
  cmake_parse_arguments(PARSE_ARGV 1 T "RENDER"
    "ARGS;STATUS;STDERR;PREPARE;SVG_MATCH;SVG_NOT;WRAPS;RETROGRADE" "")
  set(defs -DEXE=${cli_prefix}/${CMAKE_INSTALL_BINDIR}/astrekon "-DARGS=${T_ARGS}"
      -DSTATUS=${T_STATUS} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/graph/${name})
  foreach(key STDERR PREPARE SVG_MATCH SVG_NOT WRAPS RETROGRADE)
    if(DEFINED T_${key})
      list(APPEND defs "-D${key}=${T_${key}}")
    endif()
  endforeach()
  if(T_RENDER)
    list(APPEND defs -DRSVG=${ASTREKON_RSVG_CONVERT})
  endif()
  add_test(NAME cli_${name}
    COMMAND ${CMAKE_COMMAND} ${defs} -P ${CMAKE_CURRENT_SOURCE_DIR}/run_graph.cmake)
  set_tests_properties(cli_${name} PROPERTIES FIXTURES_REQUIRED astrekon_cli)
endfunction()

set(graph_2024 graph@@--from@@2024-01-01@@--to@@2025-01-01@@-o@@<OUT>)
# A year of the default bodies: a label for each, the months, the signs; no Moon.
set(graph_labels ">Sun<@@>Mercury<@@>Venus<@@>Mars<@@>Jupiter<@@>Saturn<@@>Uranus<@@>Neptune<@@>Pluto<")
set(graph_axes ">Jan<@@>Jun<@@>Dec<@@>2024<@@>2025<@@>Aries<@@>Pisces<@@>0°<@@>360°<")
graph_test(graph_year ARGS ${graph_2024} STATUS 0 SVG_MATCH "${graph_labels}@@${graph_axes}"
  SVG_NOT ">Moon<")
find_program(ASTREKON_RSVG_CONVERT rsvg-convert)
if(ASTREKON_RSVG_CONVERT)
  graph_test(graph_renders_to_png ARGS graph@@--from@@2024-01-01@@--to@@2025-01-01@@--bodies@@all@@--modulus@@90@@-o@@<OUT>
    STATUS 0 RENDER)
endif()
# The Moon enters a sign every two and a half days: at the modulus 30 each entry ends a stroke
# on one edge and starts the next on the other, some 24 times in two months.
graph_test(graph_moon_wraps_at_30
  ARGS graph@@--from@@2024-01-01@@--to@@2024-03-01@@--bodies@@moon@@--modulus@@30@@-o@@<OUT>
  STATUS 0 WRAPS 24 SVG_MATCH ">Moon<@@>5°<@@>30°<@@>Feb 2024<" SVG_NOT ">Aries<@@>360°<")
# Mercury moved back from 2024-04-01 22:14 UT to 2024-04-25 12:54 UT: 351 to 610 thousandths of
# 2024-03-01 to 2024-05-31 (3 thousandths are six and a half hours).
graph_test(graph_mercury_retrograde
  ARGS graph@@--from@@2024-03-01@@--to@@2024-05-31@@--bodies@@mercury@@-o@@<OUT>
  STATUS 0 RETROGRADE 351@@610)
graph_test(graph_mercury_direct_all_along
  ARGS graph@@--from@@2024-05-10@@--to@@2024-07-31@@--bodies@@mercury@@--modulus@@45@@-o@@<OUT>
  STATUS 0 SVG_MATCH "class=\"direct\"" SVG_NOT "class=\"retrograde\"")
# A day with no station near it: Pluto was moving back (2024-05-02 to 10-11) and Jupiter forward
# (its station came on 2024-10-09), each along the whole day; Mercury forward, its station of
# 2024-08-05 still weeks away.
graph_test(graph_direction_of_a_day_without_stations
  ARGS graph@@--from@@2024-07-15@@--to@@2024-07-16@@--bodies@@mercury,jupiter,pluto@@-o@@<OUT>
  STATUS 0
  SVG_MATCH "id=\"Pluto\" stroke=\"#[0-9a-f]+\">\n<path class=\"retrograde\"[^\n]*\n</g>@@id=\"Jupiter\" stroke=\"#[0-9a-f]+\">\n<path class=\"direct\"[^\n]*\n</g>@@id=\"Mercury\" stroke=\"#[0-9a-f]+\">\n<path class=\"direct\"[^\n]*\n</g>")
graph_test(graph_replaces_an_old_file ARGS ${graph_2024} STATUS 0 PREPARE FILE)

graph_test(graph_error_bad_modulus ARGS ${graph_2024}@@--modulus@@60 STATUS 2 PREPARE FILE
  STDERR "^astrekon: invalid --modulus '60': 360, 90, 45 or 30")
graph_test(graph_error_missing_directory
  ARGS graph@@--from@@2024-01-01@@--to@@2025-01-01@@-o@@<OUT>/graph.svg STATUS 2
  STDERR "^astrekon: cannot write -o '.*': No such file or directory")
# A relative path (the test runs in its own folder): an absolute one longer than the 80
# characters a message echoes would be cut short.
graph_test(graph_error_output_is_a_directory
  ARGS graph@@--from@@2024-01-01@@--to@@2025-01-01@@-o@@out.svg STATUS 2 PREPARE DIR
  STDERR "^astrekon: cannot write -o 'out\\.svg': a directory")
graph_test(graph_error_to_before_from ARGS graph@@--from@@2025-01-01@@--to@@2024-01-01@@-o@@<OUT>
  STATUS 2 STDERR "^astrekon: --to 2024-01-01 is before --from 2025-01-01")
graph_test(graph_error_empty_range ARGS graph@@--from@@2024-01-01@@--to@@2024-01-01@@-o@@<OUT>
  STATUS 2 PREPARE FILE STDERR "^astrekon: graph needs --to after --from")
graph_test(graph_error_too_long ARGS graph@@--from@@1900-01-01@@--to@@2000-01-01@@-o@@<OUT>
  STATUS 2 STDERR "^astrekon: graph covers at most 50 years")
graph_test(graph_error_unknown_body ARGS ${graph_2024}@@--bodies@@sun,vulcan STATUS 2
  STDERR "^astrekon: unknown body 'vulcan' in --bodies")
graph_test(graph_error_format ARGS ${graph_2024}@@--format@@csv STATUS 2
  STDERR "^astrekon: graph writes SVG: it takes no --format")
cli_error(graph_error_without_output graph@@--from@@2024-01-01@@--to@@2025-01-01 "graph needs -o FILE.svg")

# --- The manual page and the completions, as installed, hold every option and subcommand
if(TARGET astrekon_docs)
  find_program(ASTREKON_BASH bash)
  find_program(ASTREKON_GROFF groff)
  find_program(ASTREKON_ZSH zsh)
  find_program(ASTREKON_FISH fish)
  if(ASTREKON_BASH)
    add_test(NAME cli_manual_and_completions_name_every_option
      COMMAND ${CMAKE_COMMAND} -DEXE=${cli_prefix}/${CMAKE_INSTALL_BINDIR}/astrekon
              -DNAMES=${ASTREKON_DOCS_DIR}/names.txt
              -DMAN=${cli_prefix}/${CMAKE_INSTALL_MANDIR}/man1/astrekon.1
              -DBASH=${cli_prefix}/${CMAKE_INSTALL_DATADIR}/bash-completion/completions/astrekon
              -DZSH=${cli_prefix}/${CMAKE_INSTALL_DATADIR}/zsh/site-functions/_astrekon
              -DFISH=${cli_prefix}/${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d/astrekon.fish
              -DBASH_SHELL=${ASTREKON_BASH} -DGROFF=${ASTREKON_GROFF}
              -DZSH_SHELL=${ASTREKON_ZSH} -DFISH_SHELL=${ASTREKON_FISH}
              -P ${CMAKE_CURRENT_SOURCE_DIR}/run_docs.cmake)
    set_tests_properties(cli_manual_and_completions_name_every_option PROPERTIES
      FIXTURES_REQUIRED astrekon_cli)
  endif()
endif()

# --- graph -o: what is written where, what is refused, and faults in the middle of the write
# (tests/check_file_output.sh, with tests/fault_shim.c preloaded to make a call fail).
if(UNIX)
  add_library(fault_shim MODULE ${CMAKE_CURRENT_SOURCE_DIR}/fault_shim.c)
  target_link_libraries(fault_shim PRIVATE ${CMAKE_DL_LIBS})
  foreach(case fault_write fault_fsync fault_rename fault_close signals stale_after_kill
               mode_and_owner refused_targets standard_output write_errors)
    add_test(NAME cli_file_output_${case}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_file_output.sh
              ${cli_prefix}/${CMAKE_INSTALL_BINDIR}/astrekon $<TARGET_FILE:fault_shim> ${case}
              ${CMAKE_CURRENT_BINARY_DIR}/file_output/${case})
    set_tests_properties(cli_file_output_${case} PROPERTIES FIXTURES_REQUIRED astrekon_cli)
  endforeach()
endif()

# --- --batch on many threads: the order of the lines, the same bytes on any number of threads,
# a bad line, a line answered at once (tests/check_batch.sh).
if(UNIX)
  foreach(case same_on_any_threads stops_at_a_bad_line answers_each_line)
    add_test(NAME cli_batch_threads_${case}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_batch.sh
              ${cli_prefix}/${CMAKE_INSTALL_BINDIR}/astrekon ${case}
              ${CMAKE_CURRENT_BINARY_DIR}/batch/${case})
    set_tests_properties(cli_batch_threads_${case} PROPERTIES FIXTURES_REQUIRED astrekon_cli)
  endforeach()
endif()

# --- Charts: a place (--at), its houses, the sidereal zodiac and local times in a zone.
# Berlin, 1987-06-14 14:30 CEST = 12:30 UT (German summer time ran from 29 March to 27
# September 1987).  The angles and cusps are the peer's, rounded as the table shows them:
# swetest -bj2446961.0208333 -ut -house13.405,52.52,P gives the ascendant 189.1707537, the MC
# 102.1238223, the second cusp 213.9111086, the ninth 65.0249443.  The Sun (82.93, 22°55' Gem)
# lies between the ninth cusp and the tenth (the MC), 82.9327 - 65.0249 = 17.91 degrees into the
# ninth house.
set(berlin_1987 --at@@52.52N,13.405E@@1987-06-14T12:30Z)
# (the Sun's speed between its declination and its house: 0.95498 degrees a day by swetest)
cli_test(chart_table ARGS ${berlin_1987} STATUS 0
  STDOUT "Place 52\\.5200N 13\\.4050E: sidereal time @@Houses: Placidus\n@@\nAscendant +189\\.1707 +9°10' Lib\n@@\nMC +102\\.1238 +12°07' Can\n@@\nHouse 2 +213\\.9111 +3°54' Sco\n@@\nSun +82\\.93[0-9]+ +22°55' Gem +23\\.25 +0\\.95[0-9]+ +9 +17\\.91\n")
cli_test(chart_signed_degrees_are_the_same_place ARGS --at@@52.52,13.405@@1987-06-14T12:30Z
  STATUS 0 COMPARE_ARGS ${berlin_1987} COMPARE_LINE "\nAscendant " COMPARE SAME)
cli_test(chart_west_and_south ARGS --at@@33.92S,18.42W@@1987-06-14T12:30Z STATUS 0
  STDOUT "Place 33\\.9200S 18\\.4200W" COMPARE_ARGS --at@@-33.92,-18.42@@1987-06-14T12:30Z
  COMPARE_LINE "\nAscendant " COMPARE SAME)
# Whole Sign: the ascendant's sign (Libra) is the first house.
cli_test(chart_whole_sign ARGS ${berlin_1987}@@--houses@@whole-sign STATUS 0
  STDOUT "Houses: Whole-sign\n@@\nHouse 1 +180\\.0000 +0°00' Lib\n")
# Tromsø lies inside the polar circle, where Placidus has no answer.
cli_error(chart_error_polar --at@@69.65N,18.96E@@2024-03-20
  "placidus houses have no answer at latitude 69.65: give --houses-fallback porphyry")
cli_test(chart_fallback_is_named ARGS --at@@69.65N,18.96E@@--houses-fallback@@porphyry@@2024-03-20
  STATUS 0 STDOUT "Houses: Porphyry \\(the fallback asked for: Placidus has no answer")
cli_error(chart_error_latitude_beyond_90 --at@@91,0@@2024-01-01 "invalid --at '91,0': the latitude '91' is beyond 90")
cli_error(chart_error_longitude_beyond_180 --at@@10,181E@@2024-01-01 "invalid --at '10,181E': the longitude '181E' is beyond 180")
cli_error(chart_error_place_form --at@@52.5X,13@@2024-01-01 "invalid --at '52.5X,13': expected LATITUDE,LONGITUDE")
cli_error(chart_error_sign_and_letter --at@@-52.5S,13@@2024-01-01 "invalid --at '-52.5S,13': a sign and a hemisphere letter")
cli_error(chart_error_pole --at@@90N,0@@2024-01-01 "--at: no angles or houses at a pole \\(latitude 90N\\)")
cli_error(chart_error_south_pole --at@@-90,0@@2024-01-01 "--at: no angles or houses at a pole \\(latitude 90S\\)")
# Inside the polar circle Koch has no answer (the library's rule) and Placidus as the fallback
# none either: the message names both; Porphyry answers, and the CSV says it was the fallback.
cli_error(chart_error_fallback_fails_too --at@@69.65N,18.96E@@--houses@@koch@@--houses-fallback@@placidus@@2024-03-20
  "koch houses and the fallback placidus have no answer at latitude 69.65")
cli_test(chart_csv_fallback_used ARGS --at@@69.65N,18.96E@@--houses@@koch@@--houses-fallback@@porphyry@@--bodies@@sun@@--format@@csv@@2024-03-20
  STATUS 0 STDOUT ",house_system,house_fallback_used,@@,porphyry,1,")
cli_error(chart_error_unknown_system --at@@52,13@@--houses@@sunshine "unknown house system 'sunshine' for --houses")
cli_error(chart_error_houses_without_place --houses@@koch@@2024-01-01 "--houses and --houses-fallback need a place")
# A range's table adds the ascendant and MC after the moment and each body's house.  At
# 12:00 UT Berlin has the MC in 22° Cap (swetest -bj2460311.0 -ut -house13.405,52.52,P: MC
# 292.2658594, ascendant 51.9381489) and the Sun (10°32' Cap) just before it, in the ninth house.
cli_test(chart_range_table ARGS --at@@52.52,13.405@@--from@@2024-01-01@@--to@@2024-01-01T12:00@@--step@@12h@@--bodies@@sun
  STATUS 0 LINES 4 STDOUT "\nDate \\(UT\\) +ΔT s +ASC +MC +Sun\n@@\n2024-01-01 12:00:00 +69\\.[0-9] +21°56' Tau +22°15' Cap +280\\.54[0-9]+ +10°32' Cap .* 9\n")
# Rows that lose their houses (Regiomontanus has no answer at 80 N while some ecliptic degrees
# stay below the horizon) are written without them, and the run says so and fails, as a single
# such moment is refused; the fallback gives every row houses.
set(polar_day --at@@80,0@@--houses@@regiomontanus@@--from@@2024-01-01@@--to@@2024-01-02@@--step@@1h@@--bodies@@sun)
cli_test(range_rows_without_houses ARGS ${polar_day} STATUS 1 WRITTEN LINES 27
  STDERR "^astrekon: regiomontanus houses have no answer in [1-9][0-9]* of 25 rows, the first at 2024-01-01 [0-9:]+ UT: they show none \\(give --houses-fallback porphyry or another --houses\\)\n$")
cli_test(range_rows_with_the_fallback ARGS ${polar_day}@@--houses-fallback@@porphyry STATUS 0 LINES 27)
cli_test(chart_json ARGS ${berlin_1987}@@--format@@json@@--bodies@@sun STATUS 0 JSON
  STDOUT ".place.:\\{.latitude.:52\\.52@@.angles.:\\{.ascendant.:189\\.1707@@.houses.:\\{.system.:.placidus.,.fallback_used.:false,.cusps.:.189\\.1707@@.sun.:\\{[^}]*.house.:9,.house_degrees.:17\\.9[01][0-9]*\\}")
cli_test(chart_csv ARGS ${berlin_1987}@@--format@@csv@@--bodies@@sun STATUS 0 LINES 2
  STDOUT "^time,[^\n]*,sun_house,sun_house_degrees,latitude,longitude,gmst_hours,[^\n]*,ascendant,[^\n]*,cusp12\n[^\n]*,9,17\\.9[01][0-9]*,52\\.520000,13\\.405000,")

# The sidereal zodiac: Lahiri's ayanamsa at J2000 is 23°51'11.6" (swetest -bj2451545.0 -ay1,
# TT), ours within 0.5" of it; the Sun's sidereal longitude 256.515 (swetest -sid1).
cli_test(sidereal_lahiri ARGS --sidereal@@lahiri@@--tt@@2000-01-01T12:00@@--bodies@@sun STATUS 0
  STDOUT "Sidereal zodiac Lahiri: ayanamsa 23\\.853[0-9]+° \\(23°51'11\\.[1-9]@@\nSun +256\\.51[45]")
cli_test(sidereal_json_offset ARGS --sidereal@@lahiri@@--tt@@2000-01-01T12:00@@--bodies@@sun@@--format@@json
  STATUS 0 JSON STDOUT ".offset.:-23\\.853[0-9]+,@@.sidereal.:\\{.ayanamsa.:.lahiri.,.degrees.:23\\.853")
cli_test(sidereal_range_moves_the_offset ARGS --sidereal@@fagan@@--from@@1900-01-01@@--to@@2100-01-03@@--step@@36525d@@--format@@csv@@--bodies@@sun
  STATUS 0 LINES 4 STDOUT ",fagan-bradley,23\\.3[0-9]+\n[^\n]*,fagan-bradley,24\\.7[0-9]+\n[^\n]*,fagan-bradley,26\\.1[0-9]+\n")
# The chart's points: at J2000 TT the peer gives the mean node 125.0406852 and the mean apogee
# 263.4642505 (swetest -bj2451545.0 -pmA -fPl); ours within 3" of them.  By day (the Sun in
# house 9) Fortune is the ascendant plus the Moon less the Sun.
cli_test(points_table ARGS --points@@mean_node,mean_lilith@@--tt@@2000-01-01T12:00@@--bodies@@sun
  STATUS 0 STDOUT "\nPoint +Longitude +Position +Speed\nMean Node +125\\.040[67] +5°02' Leo +-0\\.05[23]@@\nLilith +263\\.464[0-4] ")
cli_test(points_csv_json ARGS --points@@all@@--at@@52.52N,13.405E@@--tt@@2000-01-01T12:00@@--bodies@@sun@@--format@@json
  STATUS 0 JSON STDOUT ".points.:\\{@@.true_south_node.:\\{.name.:.True South Node.@@.fortune.:\\{.name.:.Fortune.,.longitude.:[0-9.]+,[^}]*.house.:")
cli_test(points_csv ARGS --points@@fortune@@--at@@52.52N,13.405E@@--from@@2000-01-01@@--to@@2000-01-02@@--bodies@@sun@@--format@@csv
  STATUS 0 LINES 3 STDOUT ",fortune_longitude,fortune_position,fortune_speed,fortune_house,fortune_house_degrees,")
cli_test(points_in_aspects ARGS aspects@@1987-06-14T12:30@@--at@@52.52N,13.405E@@--points@@mean_node
  STATUS 0 STDOUT "\nNeptune +square +Mean Node ")
cli_test(points_in_transits ARGS transits@@--natal@@1987-06-14T12:30@@--at@@52.52N,13.405E@@--points@@mean_lilith@@--from@@2024-01-01@@--to@@2024-02-01
  STATUS 0 STDOUT "Sun +opposition natal Lilith ")
cli_error(points_error_unknown --points@@lilit "unknown point 'lilit' for --points")
cli_error(points_error_lot_without_place --points@@spirit "--points spirit: the lots need a place")
# Gauquelin's sectors, by hand: at Berlin (52.52N) on 1987-06-14 the Sun (declination 23.27)
# has a diurnal semi-arc of 124.1 degrees (cos H = -tan 52.52 tan 23.27), 8.27 hours, a ninth of
# it 55 minutes; it culminates at about 11:06 UT (13.405 E, the equation of time near 0), so at
# 12:30 UT it is some 84 minutes, one and a half ninths, past the MC: sector 11.
cli_test(sectors_table ARGS sectors@@1987-06-14T12:30@@--at@@52.52N,13.405E STATUS 0 LINES 51
  STDOUT "^Gauquelin sectors of 1987-06-14 12:30 UT at 52\\.5200,13\\.4050\n@@\nSun +82\\.93[0-9]+ +22°55' Gem +11\n@@\nSector +Begins +Position\n +1 ")
cli_test(sectors_csv_json ARGS sectors@@1987-06-14T12:30@@--at@@52.52N,13.405E@@--bodies@@sun@@--points@@mean_node@@--format@@json
  STATUS 0 JSON STDOUT "\"schema\":\"astrekon.sectors\"@@\"sectors\":\\[[0-9.,]+\\]@@\"point\":\"sun\",\"name\":\"Sun\",\"longitude\":[0-9.]+,\"sector\":11\\}@@\"point\":\"mean_node\"")
cli_test(sectors_csv ARGS sectors@@1987-06-14T12:30@@--at@@52.52N,13.405E@@--format@@csv STATUS 0 LINES 11
  STDOUT "^time,time_scale,jd_ut,delta_t,jd_tt,ephemeris,point,longitude,position,sector\n[^\n]*,sun,82\\.93[0-9]+,22°55' Gem,11\n")
cli_error(sectors_error_without_place sectors@@2000-01-01 "sectors needs a place \\(--at\\)")
cli_error(sectors_error_polar sectors@@2000-01-01@@--at@@75N,10E "sectors: none at this latitude")
# Progressions and directions of a birth on 1990-05-17 14:30 UT (JD 2448029.1041667) for
# 2024-03-20 0h UT (JD 2460389.5), by hand: 33.8413 tropical years (of 365.242190 days) of life
# are 33.8413 days of progression, the progressed moment JD 2448062.9458 = 1990-06-20 10:42 UT,
# where the peer has the Sun at 88.8524360 and the Moon at 55.9071243 (swetest
# -bj2448062.9458098 -ut -p01); the natal Sun at 56.4242221 (swetest -bj2448029.1041667 -ut
# -p0) makes the solar arc 32.4282 (and the natal Moon is at 323.7820316, swetest
# -bj2448029.1041667 -ut -p1); Naibod's arc is 33.8413 x 0.98564733 = 33.3559.  The
# progressed Moon, 0.516 degrees short of the natal Sun and moving 15.06 degrees a day of
# progression (0.0412 a day of life), meets it about 12.5 days later, on 2024-04-01.
set(timekey_natal --natal@@1990-05-17T14:30@@--at@@52.52N,13.405E)
cli_test(progressed_on ARGS progressed@@${timekey_natal}@@--on@@2024-03-20 STATUS 0
  STDOUT "Progressed moment 1990-06-20 10:42 UT@@\nSun +56\\.4242 +26°25' Tau +88\\.852[45] @@\nMoon +323\\.78[23][0-9] +23°46' Aqu +55\\.90[6-9]@@\nMidheaven ")
cli_test(directed_on ARGS directed@@${timekey_natal}@@--on@@2024-03-20@@--format@@csv STATUS 0
  STDOUT "^point,natal_longitude,longitude,position\nsun,56\\.4242[0-9]*,88\\.852[45][0-9]*,")
cli_test(directed_naibod ARGS directed@@${timekey_natal}@@--naibod@@--on@@2024-03-20 STATUS 0
  STDOUT "Naibod's arc 33\\.3559 degrees")
cli_test(progressed_events ARGS progressed@@${timekey_natal}@@--from@@2024-01-01@@--to@@2024-12-31 STATUS 0
  STDOUT "\n2024-04-01 [0-9:]+ +Moon +conjunction natal Sun ")
# The progressed angles move too: the Ascendant, by the solar arc in right ascension from
# 11°05' Gem, reaches 7°55' Sco opposite natal Mercury in 2028 (techniques_test checks each such
# event against the definition).
cli_test(progressed_angle_events ARGS progressed@@${timekey_natal}@@--from@@2028-01-01@@--to@@2028-12-31 STATUS 0
  STDOUT "\n2028-0[34]-[0-9]+ [0-9:]+ +Ascendant +opposition natal Mercury +217\\.92")
cli_test(directed_events ARGS directed@@${timekey_natal}@@--from@@2024-01-01@@--to@@2026-01-01@@--format@@json STATUS 0 JSON
  STDOUT ".event.:.directed.,[^}]*.aspect.:.sextile.,.other.:.Sun.")
cli_error(progressed_error_natal progressed@@--on@@2024-01-01 "progressed needs --natal WHEN")
cli_error(progressed_error_both progressed@@--natal@@1990-05-17@@--on@@2024-01-01@@--from@@2024-01-01@@--to@@2025-01-01 "progressed: give --on or --from and --to")
cli_error(directed_error_neither directed@@--natal@@1990-05-17 "directed needs --on WHEN, or --from and --to")
# Two persons' charts: A born 1990-05-17 14:30 UT in Berlin, B 1992-11-03 08:10 UT in Paris.
# By hand from the positions the tool gives for each moment: A's Sun 56.4242 and B's Moon
# 321.5821 are 94.84 apart, a square with an orb of 4.84; the composite Sun is the midpoint of
# 56.4242 and 221.1660 on the shorter arc (164.74 apart): 138.7951; Mercury's, 37.9260 and
# 244.5149, 153.41 apart the other way round: 321.2204; the composite MC is the midpoint of
# the MCs 104.6791 and 166.6204: 135.6497.
set(two_persons --natal@@1990-05-17T14:30@@--at@@52.52N,13.405E@@--natal@@1992-11-03T08:10@@--at@@48.85N,2.35E)
cli_test(synastry_table ARGS synastry@@${two_persons} STATUS 0
  STDOUT "\nSun +square +Moon +94\\.84[0-9]+ +4\\.84[0-9]+\n@@\nA's bodies in B's houses: Sun 7, @@\nB's bodies in A's houses: Sun 2, ")
cli_test(synastry_json ARGS synastry@@${two_persons}@@--format@@json STATUS 0 JSON
  STDOUT ".first_person.:.A.,.first.:.Sun.,.aspect.:.square.,.second_person.:.B.,.second.:.Moon.@@.a_in_b.:.\\{.point.:.sun.,.house.:7.@@.b_in_a.:.\\{.point.:.sun.,.house.:2.")
cli_test(composite_csv ARGS composite@@${two_persons}@@--format@@csv STATUS 0
  STDOUT "\nsun,56\\.4242[0-9]*,221\\.166[0-9]*,138\\.795[01][0-9]*,@@\nmercury,[0-9.]+,[0-9.]+,321\\.220[0-9]*,@@\nmidheaven,104\\.679[0-9]*,166\\.620[0-9]*,135\\.649[0-9]*,")
cli_error(synastry_error_one_natal synastry@@--natal@@1990-05-17 "synastry needs --natal WHEN twice")
cli_error(composite_error_three composite@@--natal@@1990-05-17@@--natal@@1991-01-01@@--natal@@1992-01-01 "--natal: two persons at most")
# A star's ayanamsa: True Chitrapaksha at J2000 is 23°50'10.133" (swetest -bj2451545.0 -ay27).
# The mean equinox's Lahiri is the true one less the nutation in longitude (-13.9" then): 23.8571.
# A user's ayanamsa given as Lahiri's published definition (23.245524743 mean on 1956-03-21 0h
# TT) is Lahiri's at every moment.
cli_test(sidereal_star ARGS --sidereal@@true-chitrapaksha@@--tt@@2000-01-01T12:00@@--bodies@@sun
  STATUS 0 STDOUT "Sidereal zodiac True-chitrapaksha: ayanamsa 23\\.8361[0-9]+° \\(23°50'10\\.[01]")
cli_test(sidereal_mean ARGS --sidereal@@lahiri:mean@@--tt@@2000-01-01T12:00@@--bodies@@sun@@--format@@csv
  STATUS 0 STDOUT ",lahiri:mean,23\\.857[01]")
cli_test(sidereal_user_value ARGS --ayanamsa-value@@23.245524743@JD2435553.5@@--tt@@2000-01-01T12:00@@--bodies@@sun@@--format@@json
  STATUS 0 JSON STDOUT ".sidereal.:\\{.ayanamsa.:.user.,.degrees.:23\\.853")
# A zone's name with a line break in it is refused on one line (found by the tool fuzzer).
cli_error(zone_error_control_character --tz@@a\nb@@2024-01-01 "unknown time zone 'a\\?b'")
cli_error(sidereal_error_unknown --sidereal@@hipparchos "unknown ayanamsa 'hipparchos' for --sidereal")
cli_error(sidereal_error_equinox --sidereal@@lahiri:apparent "invalid --sidereal 'lahiri:apparent': NAME, NAME:mean or NAME:true")
cli_error(sidereal_error_user_alone --sidereal@@user "--sidereal user needs --ayanamsa-value DEG@EPOCH")
cli_error(sidereal_error_user_and_named --ayanamsa-value@@2@J2000@@--sidereal@@lahiri "--ayanamsa-value and a named --sidereal exclude each other")
cli_error(sidereal_error_value_form --ayanamsa-value@@23 "invalid --ayanamsa-value '23': DEG@EPOCH")
cli_error(sidereal_error_value_range --ayanamsa-value@@400@J2000 "invalid --ayanamsa-value '400@J2000': at most 360 degrees")
cli_error(sidereal_error_with_offset --sidereal@@lahiri@@--offset@@-24 "--sidereal and --offset exclude each other")
# A fixed offset is shown as it was typed (its single-precision value is -23.8500004).
cli_test(offset_as_typed ARGS --offset@@-23.85@@2000-01-01 STATUS 0
  STDOUT "offset of -23\\.85°\n" STDOUT_NOT "23\\.850000")

# Local times in a zone, by the zone database's rules.
if(ASTREKON_TOOL_HAS_ZONES)
  cli_test(zone_summer_time ARGS --tz@@Europe/Berlin@@1987-06-14T14:30 STATUS 0
    STDOUT "^1987-06-14 12:30:00 UT@@\nLocal time 1987-06-14 14:30:00 CEST \\(UTC\\+02:00, Europe/Berlin\\)\n")
  cli_test(zone_after_the_time ARGS 1987-06-14T14:30@@Europe/Berlin STATUS 0
    STDOUT "^1987-06-14 12:30:00 UT")
  # Before 1893 Berlin kept its local mean time, 53 min 28 s ahead of Greenwich.
  cli_test(zone_local_mean_time ARGS --tz@@Europe/Berlin@@1850-06-01T12:00 STATUS 0
    STDOUT "^1850-06-01 11:06:32 UT@@LMT \\(UTC\\+00:53:28")
  # New York kept daylight saving time in the summer of 1950 (EDT, 4 hours behind UTC).
  cli_test(zone_new_york_1950 ARGS --tz@@America/New_York@@1950-07-01T12:00 STATUS 0
    STDOUT "^1950-07-01 16:00:00 UT")
  # On 2024-03-31 Berlin's clocks went from 02:00 to 03:00; on 2024-10-27 from 03:00 to 02:00.
  cli_error(zone_error_skipped_time --tz@@Europe/Berlin@@2024-03-31T02:30
    "date-time '2024-03-31T02:30' does not exist in Europe/Berlin \\(\\+01:00 to \\+02:00\\): give --fold")
  cli_error(zone_error_doubled_time --tz@@Europe/Berlin@@2024-10-27T02:30
    "date-time '2024-10-27T02:30' occurs twice in Europe/Berlin \\(\\+02:00 to \\+01:00\\)")
  cli_test(zone_fold_before ARGS --tz@@Europe/Berlin@@--fold@@before@@2024-10-27T02:30 STATUS 0
    STDOUT "^2024-10-27 00:30:00 UT@@CEST")
  cli_test(zone_fold_after ARGS --tz@@Europe/Berlin@@--fold@@after@@2024-10-27T02:30 STATUS 0
    STDOUT "^2024-10-27 01:30:00 UT@@CET")
  cli_test(zone_dst_no ARGS --tz@@Europe/Berlin@@--dst@@no@@2024-10-27T02:30 STATUS 0
    STDOUT "^2024-10-27 01:30:00 UT")
  cli_test(zone_dst_in_the_gap ARGS --tz@@Europe/Berlin@@--dst@@no@@2024-03-31T02:30 STATUS 0
    STDOUT "^2024-03-31 01:30:00 UT")
  cli_test(zone_range ARGS --tz@@Europe/Berlin@@--from@@2024-03-30T12:00@@--to@@2024-04-01T12:00@@--format@@csv@@--bodies@@sun
    STATUS 0 LINES 3 STDOUT "\n2024-03-30T11:00:00,[^\n]*,Europe/Berlin,2024-03-30T12:00:00,\\+01:00\n2024-03-31T11:00:00,[^\n]*,2024-03-31T13:00:00,\\+02:00\n")
  cli_error(zone_error_unknown --tz@@Mars/Olympus@@2024-01-01T00:00 "unknown time zone 'Mars/Olympus'")
  cli_error(zone_error_with_offset --tz@@Europe/Berlin@@2024-01-01T00:00Z "date-time '2024-01-01T00:00Z' gives its offset from UTC")
  cli_error(zone_error_with_tt --tz@@Europe/Berlin@@--tt@@2024-01-01 "--tt and a time zone exclude each other")
  cli_error(zone_error_fold_without_zone --fold@@after@@2024-01-01 "--fold and --dst need a time zone")
  # --tz local takes the zone of the TZ variable (set for these runs).
  cli_test(zone_local_from_tz ARGS --tz@@local@@1987-06-14T14:30 STATUS 0
    STDOUT "^1987-06-14 12:30:00 UT@@\nLocal time 1987-06-14 14:30:00 CEST \\(UTC\\+02:00, Europe/Berlin\\)\n")
  cli_test(zone_local_from_tz_with_colon ARGS --tz@@local@@1987-06-14T14:30 STATUS 0
    STDOUT "^1987-06-14 12:30:00 UT")
  set_tests_properties(cli_zone_local_from_tz PROPERTIES ENVIRONMENT "TZ=Europe/Berlin")
  set_tests_properties(cli_zone_local_from_tz_with_colon PROPERTIES ENVIRONMENT "TZ=:Europe/Berlin")
  # Each line of --batch is a local time in the zone too, and a skipped one is that line's error.
  cli_test(zone_batch ARGS --batch@@--keep-going@@--tz@@Europe/Berlin@@--format@@csv@@--bodies@@sun
    STATUS 2 LINES 3 INPUT "1987-06-14T14:30\\n2024-03-31T02:30\\n1850-06-01T12:00\\n"
    STDOUT "\n1987-06-14T12:30:00,UT,[^\n]*,Europe/Berlin,1987-06-14T14:30:00,\\+02:00\n1850-06-01T11:06:32,UT,[^\n]*,\\+00:53:28\n"
    STDERR "^astrekon: line 2: date-time '2024-03-31T02:30' does not exist in Europe/Berlin")
  # After 2037 the zones' closing rules: Berlin in summer time in 2100 (as Python's zoneinfo
  # has it, tests/data/zone_offsets.tsv), and Dublin, whose files mark winter as the negative
  # daylight saving: --dst yes at the October fold is Irish summer time, GMT in January is not.
  cli_test(zone_summer_time_after_2037 ARGS --tz@@Europe/Berlin@@2100-07-01T12:00 STATUS 0
    STDOUT "^2100-07-01 10:00:00 UT@@CEST \\(UTC\\+02:00")
  cli_test(zone_dublin_dst_yes_at_the_fold ARGS --tz@@Europe/Dublin@@--dst@@yes@@2024-10-27T01:30
    STATUS 0 STDOUT "^2024-10-27 00:30:00 UT@@IST \\(UTC\\+01:00")
  cli_test(zone_dublin_winter ARGS --tz@@Europe/Dublin@@--format@@json@@2024-01-15T12:00 STATUS 0
    STDOUT "\"zone_abbreviation\":\"GMT\",\"daylight_saving\":false")
  # Places by name: the atlas's place and its zone (coordinates from data/places.tsv, GeoNames';
  # the offsets from the zone rules: CEST in June 1987, CDT in July 2000, BST in July 2100).
  cli_test(place_brings_its_zone ARGS --at@@Berlin@@1987-06-14T14:30 STATUS 0
    STDOUT "^1987-06-14 12:30:00 UT@@\nLocal time 1987-06-14 14:30:00 CEST \\(UTC\\+02:00, Europe/Berlin\\)\nPlace Berlin, DE-16 \\(52.5244N 13.4105E\\): ")
  cli_test(place_without_accents ARGS --at@@zurich@@2000-01-01T12:00 STATUS 0
    STDOUT "^2000-01-01 11:00:00 UT@@Place Zürich, CH-ZH \\(47.3667N 8.5500E\\)")
  cli_test(place_by_region_name ARGS "--at@@springfield, illinois@@2000-07-04T12:00" STATUS 0
    STDOUT "^2000-07-04 17:00:00 UT@@CDT \\(UTC-05:00, America/Chicago\\)@@Place Springfield, US-IL ")
  cli_test(place_by_country ARGS "--at@@Paris, texas@@2000-07-04T12:00" STATUS 0
    STDOUT "Place Paris, US-TX \\(33.6609N 95.5555W\\)")
  # A country by its name, as the zone database's iso3166.tab gives it.
  cli_test(place_by_country_name ARGS "--at@@Paris, france@@2000-07-04T12:00" STATUS 0
    STDOUT "^2000-07-04 10:00:00 UT@@Place Paris, FR-11 ")
  cli_test(place_city_without_the_word ARGS "--at@@new york@@2000-01-01" STATUS 0
    STDOUT "^2000-01-01 05:00:00 UT@@Place New York City, US-NY \\(40.7143N 74.0060W\\)")
  cli_test(place_after_2037 ARGS --at@@London@@2100-07-01T12:00 STATUS 0
    STDOUT "^2100-07-01 11:00:00 UT@@BST \\(UTC\\+01:00, Europe/London\\)")
  # A time with its own offset keeps it; --tz overrides the place's zone.
  cli_test(place_time_with_offset ARGS --at@@Berlin@@1987-06-14T14:30+01:00 STATUS 0
    STDOUT "^1987-06-14 13:30:00 UT@@Local time 1987-06-14 15:30:00 CEST")
  cli_test(place_with_tz ARGS --at@@Berlin@@--tz@@UTC@@1987-06-14T14:30 STATUS 0
    STDOUT "^1987-06-14 14:30:00 UT")
  cli_test(place_json ARGS --at@@Berlin@@--format@@json@@1987-06-14T14:30 STATUS 0 JSON
    STDOUT "\"zone\":\"Europe/Berlin\",\"local_time\":\"1987-06-14T14:30:00\",\"utc_offset\":\"\\+02:00\"@@\"place\":{\"name\":\"Berlin, DE-16\",\"latitude\":52.524400,\"longitude\":13.410500}")
  # The name several places bear and none clearly: refused, the candidates listed one a line.
  cli_test(place_error_ambiguous ARGS --at@@Springfield@@2000-01-01 STATUS 2 ERROR_LINES 22
    STDERR "^astrekon: --at: 'Springfield' names 21 places: add the country or region, as in 'Springfield, US-MO'\n  Springfield, US-MO +166810  37.2153N 93.2982W +America/Chicago\n  Springfield, US-MA ")
  cli_error(place_error_unknown --at@@Berln@@2000-01-01
    "--at: unknown place 'Berln' \\(did you mean Berlin, DE-16, Bern, CH-BE\\?\\)")
  cli_error(place_error_region "--at@@Springfield, US-ZZ@@2000-01-01"
    "--at: no place 'Springfield' in 'US-ZZ' \\(there is one in US-MO, US-MA, US-IL, US-OR, US-OH and 16 more\\)")
  cli_error(place_error_empty --at=@@2000-01-01 "--at: an empty place name")
  string(REPEAT "a" 201 long_name)
  cli_error(place_error_long --at@@${long_name}@@2000-01-01 "--at: a place name of 201 bytes \\(at most 200\\)")
  cli_test(places_csv ARGS places@@springfield@@--format@@csv STATUS 0 LINES 22
    STDOUT "^name,country,region,population,latitude,longitude,zone\nSpringfield,US,MO,166810,37.2153,-93.2982,America/Chicago\nSpringfield,US,MA,")
  cli_test(places_table_by_prefix ARGS places@@Berli STATUS 0
    STDOUT "^Place +People +Coordinates +Zone\n  Berlin, DE-16 +3426354  52.5244N 13.4105E +Europe/Berlin\n")
  cli_test(places_json ARGS "places@@Paris, FR@@--format@@json" STATUS 0 JSON
    STDOUT "\"places\":\\[\n{\"name\":\"Paris\",\"country\":\"FR\",\"region\":\"11\",\"population\":2138551,\"latitude\":48.8534,\"longitude\":2.3488,\"zone\":\"Europe/Paris\"}\\]}")
  cli_error(places_error_no_query places "places needs a QUERY: a place's name")
  cli_error(places_error_unknown places@@Xqzzyv "places: unknown place 'Xqzzyv'")
  # A line takes what the command line takes for a moment: a zone after the time (12:00 CET is
  # 11:00 UT in January), --jd=JD, and a zone given twice is refused as it is there.
  cli_test(batch_line_with_its_zone ARGS --batch@@--keep-going@@--format@@csv@@--bodies@@sun@@--no-speed
    STATUS 2 LINES 4
    INPUT "2024-01-01T12:00 Europe/Berlin\n2024-01-01T11:00Z\n--jd=2460310.958333333\n2024-01-01T12:00 Europe/Berlin extra\n"
    STDOUT "
2024-01-01T11:00:00,UT,2460310\\.95833333,[^
]*
2024-01-01T11:00:00,UT,2460310\\.95833333,[^
]*
2024-01-01T11:00:00,UT,"
    STDERR "^astrekon: line 4: unexpected text after the moment '2024-01-01T12:00': one moment a line, and perhaps its time zone
$")
  cli_error(error_mistyped_zone --tz@@Europe/Berln@@2024-01-01 "unknown time zone 'Europe/Berln'; did you mean 'Europe/Berlin'\\? ")
  cli_test(batch_zone_given_twice ARGS --batch@@--tz@@Europe/Berlin STATUS 2 LINES 0
    INPUT "2024-01-01T12:00 Europe/Berlin\n"
    STDERR "^astrekon: line 1: give the time zone once: --tz or after the moment
$")
endif()

# --- chart: the wheel written, run by tests/run_chart.cmake in a directory of its own
# chart_test(NAME ARGS a@@b STATUS n [STDERR re] [SVG_MATCH re@@re] [SVG_NO_MATCH re@@re] [HOUSES]
#            [OUTER] [RENDER])
function(chart_test name)
  cmake_parse_arguments(PARSE_ARGV 1 T "HOUSES;OUTER;RENDER" "ARGS;STATUS;STDERR;SVG_MATCH;SVG_NO_MATCH"
    "")
  set(defs -DEXE=${cli_prefix}/${CMAKE_INSTALL_BINDIR}/astrekon "-DARGS=${T_ARGS}"
      -DSTATUS=${T_STATUS} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/chart/${name}
      -DHOUSES=${T_HOUSES} -DOUTER=${T_OUTER})
  foreach(key STDERR SVG_MATCH SVG_NO_MATCH)
    if(DEFINED T_${key})
      list(APPEND defs "-D${key}=${T_${key}}")
    endif()
  endforeach()
  if(T_RENDER AND ASTREKON_RSVG_CONVERT)
    list(APPEND defs -DRSVG=${ASTREKON_RSVG_CONVERT})
  endif()
  add_test(NAME cli_${name}
    COMMAND ${CMAKE_COMMAND} ${defs} -P ${CMAKE_CURRENT_SOURCE_DIR}/run_chart.cmake)
  set_tests_properties(cli_${name} PROPERTIES FIXTURES_REQUIRED astrekon_cli)
endfunction()

# 14:30 at UTC+02:00 is 12:30 UT.  The Sun then stood at 22°55'58" of Gemini by the peer
# ephemeris (swetest -b14.6.1987 -ut12:30 -p0), the Moon at 0°28'19" of Aquarius.
set(chart_berlin chart@@1987-06-14T14:30+02:00@@--at@@52.52N,13.405E@@-o@@<OUT>)
chart_test(chart_with_houses ARGS ${chart_berlin} STATUS 0 HOUSES RENDER
  SVG_MATCH "Chart of 1987-06-14 12:30 UT at 52.5200N 13.4050E@@houses: Placidus@@Zodiac: tropical; Ephemeris: refitted@@data-body=\"Sun\" data-ring=\"inner\" data-longitude=\"82\\.93[0-9]+\">\n<line[^\n]*\n<line[^\n]*\n<path[^\n]*\n<text[^>]*>22°</text>\n<text[^>]*>55&apos;</text>@@id=\"legend\"@@class=\"aspect\" data-aspect=\"(conjunction|sextile|square|trine|opposition)\"")
chart_test(chart_without_a_place ARGS chart@@2024-03-20@@-o@@<OUT> STATUS 0
  SVG_MATCH "No place: no houses, the first point of Aries at the left")
chart_test(chart_with_transits ARGS ${chart_berlin}@@--transits@@2024-03-20T03:06Z STATUS 0
  HOUSES OUTER RENDER SVG_MATCH "Outer ring: the bodies at 2024-03-20 03:06 UT@@data-aspect=")
# The angles take part in the aspects: Neptune at 277.01 stood 87.84 degrees from the Ascendant
# at 189.17 and 174.88 from the Midheaven at 102.12 (the peer: swetest -b14.6.1987 -ut12:30 -p8
# -house13.405,52.52,P), a square and an opposition within their orbs.
chart_test(chart_aspects_to_the_angles ARGS ${chart_berlin} STATUS 0 HOUSES
  SVG_MATCH "data-aspect=\"square\" data-first=\"Neptune\" data-second=\"Ascendant\"@@data-aspect=\"opposition\" data-first=\"Neptune\" data-second=\"Midheaven\"")
# Between the rings only the aspects within the transits' orbs (1.5 degrees, 2 with the Sun or
# the Moon) unless --orb gives others.
set(chart_delhi chart@@2024-03-20T12:00Z@@--at@@28.61N,77.21E@@--houses@@whole-sign@@--transits@@2027-01-02T00:00Z@@-o@@<OUT>)
chart_test(chart_transits_within_their_orbs ARGS ${chart_delhi} STATUS 0 HOUSES OUTER
  SVG_MATCH "data-orb=\"[01]\\.[0-9][0-9]\""
  SVG_NO_MATCH "data-orb=\"([2-9]|1[0-9])\\.[0-9][0-9]\"")
chart_test(chart_transits_take_the_orb_given ARGS ${chart_delhi}@@--orb@@4 STATUS 0 HOUSES OUTER
  SVG_MATCH "data-orb=\"[23]\\.[0-9][0-9]\"")
chart_test(chart_sidereal_whole_signs
  ARGS ${chart_berlin}@@--sidereal@@lahiri@@--houses@@whole-sign@@--aspects@@all STATUS 0 HOUSES
  SVG_MATCH "Zodiac: sidereal, lahiri \\(ayanamsa 23\\.[0-9]+ degrees\\)@@houses: Whole-sign@@>quincunx<")
chart_test(chart_synastry ARGS chart@@1990-05-17T14:30@@--at@@52.52N,13.405E@@--synastry@@1992-11-03T08:10@@-o@@<OUT> STATUS 0 HOUSES
  SVG_MATCH "Inner ring: A, born 1990-05-17 14:30 UT@@Outer ring: B, born 1992-11-03 08:10 UT@@data-ring=.outer.")
# The composite wheel: the composite Sun at 138.7951 (the midpoint by hand, above).
chart_test(composite_wheel ARGS composite@@--bodies@@all@@--natal@@1990-05-17T14:30@@--at@@52.52N,13.405E@@--natal@@1992-11-03T08:10@@--at@@48.85N,2.35E@@-o@@<OUT>
  STATUS 0 HOUSES SVG_MATCH "Composite of A 1990-05-17 14:30 UT@@data-body=.Sun. data-ring=.inner. data-longitude=.138\\.795")
cli_error(chart_error_two_rings chart@@2024-01-01@@--transits@@2024-02-01@@--synastry@@1990-01-01@@-o@@x.svg "--transits and --synastry exclude each other")
chart_test(chart_with_points ARGS ${chart_berlin}@@--points@@mean_node,mean_lilith,fortune STATUS 0 HOUSES
  SVG_MATCH "data-body=.Mean Node.@@data-body=.Lilith.@@data-body=.Fortune.")
cli_test(chart_to_standard_output ARGS chart@@2024-03-20@@-o@@- STATUS 0
  STDOUT "^<\\?xml version=\"1\\.0\" encoding=\"UTF-8\"\\?>\n<svg @@</svg>\n$")
# Placidus has no answer at 80 degrees north, where some ecliptic degrees never rise.
chart_test(chart_error_polar_houses ARGS chart@@2024-03-20@@--at@@80N,10E@@-o@@<OUT> STATUS 2
  STDERR "^astrekon: placidus houses: .*--houses-fallback")
chart_test(chart_error_no_output ARGS chart@@2024-03-20 STATUS 2
  STDERR "^astrekon: chart needs -o FILE\\.svg")
chart_test(chart_error_a_range ARGS chart@@--from@@2024-01-01@@--to@@2024-02-01@@-o@@<OUT>
  STATUS 2 STDERR "^astrekon: chart takes one moment")
# Year 5000 is beyond the years the positions are good for (docs/epoch-span.md): refused, or
# drawn and said to be extrapolated with --any-epoch (as written, where Chiron and the asteroids
# have positions there; the default leaves them off the wheel, with a note).
chart_test(chart_error_outside_the_trusted_years ARGS chart@@5000-01-01@@-o@@<OUT> STATUS 2
  STDERR "^astrekon: the moment '5000-01-01' is outside the years 0 to 2999")
chart_test(chart_extrapolated ARGS chart@@5000-01-01@@--any-epoch@@--as-written@@-o@@<OUT> STATUS 0
  SVG_MATCH "Extrapolated: outside the years 0 to 2999")
cli_test(chart_leaves_off_bodies_without_a_position
  ARGS chart@@2450-01-01@@-o@@${CMAKE_CURRENT_BINARY_DIR}/chart_2450.svg STATUS 0
  STDERR "no position for Chiron at 2450-01-01 00:00:00: outside 1800-2400, the span of its ephemeris")
chart_test(chart_error_format ARGS chart@@2024-03-20@@--format@@json@@-o@@<OUT> STATUS 2
  STDERR "^astrekon: chart writes SVG")
