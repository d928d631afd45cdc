// The script modules of the native library, registered into every script environment at start-up.

/** Modules of the native library. */
declare namespace native {
  /** A place a file lies in: on disk (the default), in the package, or in the asset pack. */
  type Place = 'disk' | 'package' | 'pack';
  /** A value of a table column or a statement parameter. */
  type SqlValue = number | string | Uint8Array | null;

  /** SQLite databases, one connection per path kept open until `close`. */
  namespace sqlite {
    /** Runs a query; `packaged` reads the database from the package (read-only). Throws on an SQL error. */
    function query(dbPath: string, sql: string, params?: (SqlValue | boolean)[] | null, packaged?: boolean):
        Array<{ [column: string]: SqlValue }>;
    /** Runs one statement and answers the number of rows it changed. Throws on an SQL error. */
    function execute(dbPath: string, sql: string, params?: (SqlValue | boolean)[] | null): number;
    /** Closes the connection of a path; the next call opens it again. */
    function close(dbPath: string): void;
  }

  /** Seeded random numbers: the same seed gives the same sequence on every machine. */
  class Random {
    constructor(seed?: number);
    /** The seed, as an unsigned 32-bit number. */
    readonly seed: number;
    /** A number in [0, 1). */
    next(): number;
    /** A whole number in [min, max); throws unless min < max. */
    nextInt(min: number, max: number): number;
  }

  /** A vector; `z` is 0 when absent. */
  interface Vec { x: number; y: number; z?: number; }
  /** Vector math on plain objects; results are new objects with x, y and z. */
  namespace vector {
    function add(a: Vec, b: Vec): Required<Vec>;
    function sub(a: Vec, b: Vec): Required<Vec>;
    function scale(a: Vec, s: number): Required<Vec>;
    function dot(a: Vec, b: Vec): number;
    function cross(a: Vec, b: Vec): Required<Vec>;
    function length(a: Vec): number;
    function distance(a: Vec, b: Vec): number;
    /** The unit vector; the zero vector for a vector of length 0. */
    function normalize(a: Vec): Required<Vec>;
    function lerp(a: Vec, b: Vec, t: number): Required<Vec>;
  }

  /** A grid of width * height cells, row by row; a non-zero cell is blocked. */
  interface Grid { width: number; height: number; blocked: Uint8Array | ArrayLike<number | boolean>; }
  namespace pathFinder {
    /** The shortest path of cells from `from` to `to`, both included, or null when there is none. With
     *  `diagonal`, diagonal steps cost sqrt(2) and never cut a blocked corner. */
    function findPath(grid: Grid, from: { x: number; y: number }, to: { x: number; y: number }, diagonal?: boolean):
        Array<{ x: number; y: number }> | null;
  }

  /** A file written from the start (or appended to). Closed when collected, at the latest. */
  class OutFileStream {
    /** Throws when the file cannot be opened. */
    constructor(path: string, append?: boolean);
    readonly isOpen: boolean;
    /** Bytes written through this stream. */
    readonly written: number;
    /** Writes text as UTF-8, or bytes. */
    write(data: string | Uint8Array | ArrayBuffer): void;
    flush(): void;
    close(): void;
  }

  /** Whole-file reads through the native file system. */
  namespace fs {
    function exists(path: string, place?: Place): boolean;
    /** The file as UTF-8 text, or null when it cannot be read. */
    function readText(path: string, place?: Place): string | null;
    /** The file's bytes, deciphered with the bundle cipher when `bundleCipher`; null when it cannot be read. */
    function readBytes(path: string, place?: Place, bundleCipher?: boolean): Uint8Array | null;
  }

  /** The word filter that the host builds (Quorvalin.Framework.Native.TrieFilterInitAsync). */
  namespace filter {
    /** Whether a word list has been loaded. */
    function ready(): boolean;
    function contains(text: string): boolean;
    /** The text with every character of each block word replaced by `mask` (default "*"). */
    function replace(text: string, mask?: string): string;
  }

  /** LZMA: compression writes the .lzma format; decompression reads .lzma and .xz. */
  namespace lzma {
    /** Level 0 to 9, default 6. */
    function compress(data: Uint8Array | ArrayBuffer, level?: number): Uint8Array;
    /** Throws with the library's code when the data does not decompress. */
    function decompress(data: Uint8Array | ArrayBuffer): Uint8Array;
    /** 0 on success, else the library's code. */
    function compressFile(inPath: string, outPath: string, level?: number): number;
    function uncompressFile(inPath: string, outPath: string): number;
  }
}
