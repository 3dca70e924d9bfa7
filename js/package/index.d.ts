// Types of the astrekon package (index.mjs).

/** A moment: a Date, an ISO 8601 text as the tool takes it, or a Julian day in UT or TT. */
export type Moment = Date | string | { jdUt: number } | { jdTt: number };
/** A place: latitude and longitude in degrees, north and east positive (or a place's name). */
export type Place = { lat: number; lon: number } | string;

export interface Options {
  /** Bodies by name ("sun", "moon", "mars", ...). */
  bodies?: string | string[];
  /** "tropical" or an ayanamsa's name (see ayanamsas()). */
  zodiac?: string;
  /** A house system's name (see houseSystems()). */
  houses?: string;
  /** Aspects by name, or a set ("major", "all"). */
  aspects?: string | string[];
  /** Orbs as the tool's --orb takes them ("6", "square=6"). */
  orb?: string | number;
  /** The written tables instead of the default ephemeris. */
  asWritten?: boolean;
}

export interface BodyPosition {
  longitude: number;       // apparent geocentric ecliptic longitude, degrees 0..360
  latitude: number;        // degrees
  distance: number;        // AU
  rightAscension: number;  // degrees
  declination: number;     // degrees
  speed: number;           // degrees a day
  sign: string | null;     // "Ari" .. "Pis"
  retrograde: boolean;     // speed < 0
}

export interface Positions {
  jdUt: number | null;
  jdTt: number;
  bodies: Record<string, BodyPosition>;
}

/** A failure: a bad argument (status 2) or a value that could not be computed (status 1). */
export class AstrekonError extends Error {
  status: number;
}

/** What the tool wrote, and its exit status. */
export interface ToolResult {
  status: number;
  stdout: string;
  stderr: string;
}

export function version(): string;
/**
 * Loads the corrections of the years before 1800 and from 2200 on (tables-far.bin) into the
 * module, once.  The module's first download holds 1800-01-01 to 2200-01-01 TT; node loads the
 * rest as the package is imported, a browser by this call.  Until then a call for a moment
 * outside those years throws AstrekonError (status 2) saying so (but for the written tables'
 * positionValues and positions, and chartValues, which need none of them); once loaded, every
 * moment gives the same bits as in node.
 */
export function loadYears(): Promise<void>;
/** Loads the atlas and the zone files into the module (node does it by itself when needed). */
export function loadAtlas(): Promise<void>;
export interface NamedPlace {
  name: string;       // "Berlin, DE-16"
  latitude: number;   // degrees, north positive
  longitude: number;  // degrees, east positive
  zone: string;       // IANA zone, "Europe/Berlin"
}
/** The place a name means, as the tool reads --at NAME. */
export function place(name: string): Promise<NamedPlace>;
export function houseSystems(): string[];
export function ayanamsas(): string[];
/**
 * Runs the astrekon tool inside the module (its arguments as on the command line).  The
 * module's tool has no --batch (no standard input) and no graph; they exit with status 2.
 */
export function tool(args: string[]): ToolResult;
export function positions(moment: Moment, options?: { asWritten?: boolean }): Positions;
export function positionValues(jdTt: number, asWritten?: boolean): Float64Array;
export function chartValues(jdUt: number, jdTt: number, lat: number, lon: number,
  houses?: string): Float64Array;
/** The tool's JSON record of a chart (schema astrekon.positions). */
export function chart(moment: Moment, place?: Place | null, options?: Options): any;
/** The tool's JSON records of the aspects (schema astrekon.aspect). */
export function aspects(moment: Moment, options?: Options & { place?: Place }): any[];
export interface Span extends Options {
  from: Date | string;
  to: Date | string;
}
/** The tool's JSON records of the events (schema astrekon.event). */
export function events(options: Span): any[];
export function transits(options: Span & { natal: Date | string; place?: Place }): any[];
export function returns(options: Span & { natal: Date | string; body: string; place?: Place }): any[];
export function wheelSvg(moment: Moment, options?: Options & { place?: Place; transits?: Date | string }): string;
