// The script modules of the library, under the global object `native` (declared in native.d.ts).
// Main thread only, like every call into a script environment.

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <queue>

#include "platform/native/NativeApi.h"
#include "platform/native/script/ScriptSupport.h"

namespace Quorvalin::NativeLib::Script {
namespace {

// ---- sqlite -------------------------------------------------------------------------------------

struct StatementFree {
    // Runs whenever a Statement leaves scope, so a throw or an early return false in the functions
    // below still finalizes the statement. sqlite3_finalize accepts null.
    void operator()(sqlite3_stmt* aStatement) const { sqlite3_finalize(aStatement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFree>;

/// Prepares `sql` on the database of args[0] and binds args[2] (an array); `aPackagedArg` is the index of
/// the packaged flag, or -1.
Statement PrepareBound(JSContext* aCx, const JS::CallArgs& aArgs, int aPackagedArg) {
    const std::string path = Text(aCx, aArgs.get(0), "database path");
    const std::string sql = Text(aCx, aArgs.get(1), "sql");
    const bool packaged = aPackagedArg >= 0 && JS::ToBoolean(aArgs.get(unsigned(aPackagedArg)));
    sqlite3_stmt* raw = nullptr;
    std::string why;
    int rc = SqlitePrepare(path, sql, packaged, &raw, why);
    // Takes ownership before rc is looked at, so that every throw below releases the statement.
    // raw stays in use as a plain alias for binding and must not be finalized by hand.
    Statement statement(raw);
    if (rc != SQLITE_OK) throw ScriptFault{"sqlite: " + path + ": " + why};
    JS::RootedValue params(aCx, aArgs.get(2));
    // Without parameters the statement goes out unbound, and SQLite reads unbound placeholders as
    // NULL.
    if (params.isNullOrUndefined()) return statement;
    bool isArray = false;
    // A failed engine call raises Pending, which carries no text, whereas an unsuitable argument
    // raises ScriptFault with a message.
    if (!JS::IsArrayObject(aCx, params, &isArray)) throw Pending{};
    if (!isArray) throw ScriptFault{"sqlite parameters must be an array"};
    JS::RootedObject list(aCx, &params.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(aCx, list, &length)) throw Pending{};
    JS::RootedValue item(aCx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(aCx, list, i, &item)) throw Pending{};
        // SQLite numbers parameters from 1 and the array counts from 0, so item 0 goes to
        // parameter 1. The fault message below reports the array index.
        const int at = int(i) + 1;
        if (item.isNullOrUndefined()) {
            sqlite3_bind_null(raw, at);
        } else if (item.isBoolean()) {
            sqlite3_bind_int(raw, at, item.toBoolean() ? 1 : 0);
        } else if (item.isInt32()) {
            sqlite3_bind_int(raw, at, item.toInt32());
        } else if (item.isNumber()) {
            const double v = item.toNumber();
            // A whole number under the limit is bound as an integer, so 3000000000, too big for
            // int32, does not turn into a floating point value. Fractions, infinities and larger
            // numbers go in as double, and so does NaN, which fails the first comparison because
            // it equals nothing.
            if (std::trunc(v) == v && std::fabs(v) < 9.0e15) {
                sqlite3_bind_int64(raw, at, sqlite3_int64(v));
            } else {
                sqlite3_bind_double(raw, at, v);
            }
        } else if (item.isString()) {
            const std::string text = Text(aCx, item, "parameter");
            // SQLITE_TRANSIENT makes SQLite copy the data during the call. That is needed because
            // text is destroyed at the end of this branch, before the statement is first stepped.
            // The bytes below are in the same position.
            sqlite3_bind_text(raw, at, text.data(), int(text.size()), SQLITE_TRANSIENT);
        } else if (auto bytes = MaybeBytes(item)) {
            sqlite3_bind_blob(raw, at, bytes->data(), int(bytes->size()), SQLITE_TRANSIENT);
        } else {
            throw ScriptFault{"sqlite parameter " + std::to_string(i) + " is not a number, text, bytes or null"};
        }
    }
    return statement;
}

// Converts one column of the current row by the type of the stored value, which in SQLite can
// differ from row to row. It must run after a step that returned SQLITE_ROW and before the next
// step, as the text and blob pointers do not outlive that. False means that an engine call failed.
bool ColumnValue(JSContext* aCx, sqlite3_stmt* aStatement, int aColumn, JS::MutableHandleValue aOut) {
    switch (sqlite3_column_type(aStatement, aColumn)) {
        case SQLITE_INTEGER:
            // Script numbers are doubles, so integers come through exactly up to 2^53 in size.
            aOut.setNumber(double(sqlite3_column_int64(aStatement, aColumn)));
            return true;
        case SQLITE_FLOAT:
            aOut.setNumber(sqlite3_column_double(aStatement, aColumn));
            return true;
        case SQLITE_TEXT: {
            // The text is fetched before its byte count, the order SQLite recommends, since
            // fetching may convert the value. The explicit length keeps zero bytes inside the
            // text.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(aStatement, aColumn));
            return SetString(aCx, std::string(text, size_t(sqlite3_column_bytes(aStatement, aColumn))), aOut);
        }
        case SQLITE_BLOB:
            return SetBytes(aCx, static_cast<const uint8_t*>(sqlite3_column_blob(aStatement, aColumn)),
                            size_t(sqlite3_column_bytes(aStatement, aColumn)), aOut);
        default:
            aOut.setNull();
            return true;
    }
}

/// query(dbPath, sql, params?, packaged?): the rows as objects keyed by column name.
bool SqliteQuery(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        Statement statement = PrepareBound(aCx, args, 3);
        JS::RootedObject rows(aCx, JS::NewArrayObject(aCx, 0));
        if (!rows) return false;
        const int columns = sqlite3_column_count(statement.get());
        // One rooted value is reused for the columns of all rows. It has to be rooted because
        // creating strings and objects can start a garbage collection.
        JS::RootedValue value(aCx);
        uint32_t count = 0;
        for (;;) {
            int rc = sqlite3_step(statement.get());
            if (rc == SQLITE_DONE) break;
            // The message is copied into a string while the statement still exists; unwinding
            // finalizes the statement only afterwards.
            if (rc != SQLITE_ROW)
                throw ScriptFault{std::string("sqlite: ") + sqlite3_errmsg(sqlite3_db_handle(statement.get()))};
            JS::RootedObject row(aCx, JS_NewPlainObject(aCx));
            if (!row) return false;
            for (int c = 0; c < columns; ++c) {
                if (!ColumnValue(aCx, statement.get(), c, &value)) return false;
                // Of two columns with the same name the later replaces the earlier in the row
                // object, so a join needs aliases to keep both.
                if (!JS_DefineProperty(aCx, row, sqlite3_column_name(statement.get(), c), value, JSPROP_ENUMERATE)) {
                    return false;
                }
            }
            if (!JS_SetElement(aCx, rows, count++, row)) return false;
        }
        args.rval().setObject(*rows);
        return true;
    });
}

/// execute(dbPath, sql, params?): the number of rows changed.
bool SqliteExecute(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        Statement statement = PrepareBound(aCx, args, -1);
        // Rows the statement yields are stepped over and dropped, because the work is complete
        // only at SQLITE_DONE.
        int rc = sqlite3_step(statement.get());
        while (rc == SQLITE_ROW) rc = sqlite3_step(statement.get());
        sqlite3* db = sqlite3_db_handle(statement.get());
        if (rc != SQLITE_DONE) throw ScriptFault{std::string("sqlite: ") + sqlite3_errmsg(db)};
        args.rval().setNumber(double(sqlite3_changes(db)));
        return true;
    });
}

bool SqliteClose(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        const std::string path = Text(aCx, args.get(0), "database path");
        SQLiteCloseDBPtr(path.c_str());
        args.rval().setUndefined();
        return true;
    });
}

// The number after each function is the length a script sees, not a limit: arguments are read with
// args.get, which gives undefined for a missing one. JS_FS_END must stay last, since it ends the
// list.
const JSFunctionSpec kSqliteFunctions[] = {JS_FN("query", SqliteQuery, 4, 0), JS_FN("execute", SqliteExecute, 3, 0),
                                           JS_FN("close", SqliteClose, 1, 0), JS_FS_END};

// ---- random numbers -----------------------------------------------------------------------------

/// PCG32 (XSH RR): a 64-bit state, one sequence per seed.
struct Pcg32 {
    uint64_t state = 0;
    // Kept for the script's seed property; Next does not read it.
    uint32_t seed = 0;

    // Steps once from state 0, adds the seed and steps again, so the seed is mixed into the state
    // before the first number goes out. Equal seeds therefore give equal sequences.
    explicit Pcg32(uint32_t aSeed) : seed(aSeed) {
        Next();
        state += aSeed;
        Next();
    }
    uint32_t Next() {
        const uint64_t old = state;
        // The arithmetic relies on unsigned wrap-around modulo 2^64. The output below is taken
        // from old, the state before this step.
        state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = uint32_t(old >> 59u);
        // A rotation to the right by rot, which is 0 to 31. For rot 0 the mask turns the left
        // shift from 32 into 0; shifting a 32-bit value by 32 would be undefined.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    /// Uniform in [0, aBound) without bias.
    uint32_t Below(uint32_t aBound) {
        // aBound must not be 0. The threshold equals 2^32 mod aBound, worked out in 32 bits: for 3
        // it is 4294967293 % 3 = 1. Only r = 0 is then drawn again, and the 4294967295 values that
        // remain split evenly among the three remainders.
        const uint32_t threshold = (0u - aBound) % aBound;
        for (;;) {
            uint32_t r = Next();
            if (r >= threshold) return r % aBound;
        }
    }
};

// Called by the garbage collector when the script object dies. An object whose slot was never
// filled yields null here, and deleting null does nothing.
void RandomFinalize(JS::GCContext*, JSObject* aObject) { delete JS::GetMaybePtrFromReservedSlot<Pcg32>(aObject, 0); }

// The entries are positional: the seventh is the finalizer, so the nulls before it must keep their
// number.
const JSClassOps kRandomOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, RandomFinalize};
// The one reserved slot holds the native object. Foreground finalization keeps the delete off the
// collector's background threads.
const JSClass kRandomClass = {"Random", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kRandomOps};

bool RandomConstruct(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        if (!args.isConstructing()) throw ScriptFault{"Random must be called with new"};
        uint32_t seed = 0;
        // The conversion wraps modulo 2^32, so -1 becomes 4294967295 and 1.9 becomes 1. Without an
        // argument the seed is 0, which gives a fixed sequence and not a random start. A false
        // result leaves the script's own exception standing, for instance one from valueOf.
        if (!args.get(0).isUndefined() && !JS::ToUint32(aCx, args.get(0), &seed)) return false;
        JS::RootedObject self(aCx, JS_NewObjectForConstructor(aCx, &kRandomClass, args));
        if (!self) return false;
        // The slot now owns the generator, and the finalizer is the one place that deletes it.
        JS::SetReservedSlot(self, 0, JS::PrivateValue(new Pcg32(seed)));
        args.rval().setObject(*self);
        return true;
    });
}

/// next(): a number in [0, 1).
bool RandomNext(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        // The divisor is 2^32, so even the largest draw, 4294967295, stays below 1, and a double
        // holds the quotient exactly.
        args.rval().setNumber(Self<Pcg32>(aCx, args, &kRandomClass)->Next() / 4294967296.0);
        return true;
    });
}

/// nextInt(min, max): a whole number in [min, max).
bool RandomNextInt(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        Pcg32* self = Self<Pcg32>(aCx, args, &kRandomClass);
        // Both ends are rounded down before use: nextInt(1.5, 3.9) works on 1 and 3 and gives 1 or
        // 2.
        const double low = std::floor(Number(args.get(0), "min"));
        const double high = std::floor(Number(args.get(1), "max"));
        // Written as !(high > low) so that NaN is refused as well. The check also guarantees what
        // the next line needs: a bound for Below that is not 0 and that fits uint32_t.
        if (!(high > low) || high - low > 4294967295.0) throw ScriptFault{"nextInt needs min < max within 2^32"};
        args.rval().setNumber(low + self->Below(uint32_t(high - low)));
        return true;
    });
}

bool RandomSeed(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        args.rval().setNumber(double(Self<Pcg32>(aCx, args, &kRandomClass)->seed));
        return true;
    });
}

const JSFunctionSpec kRandomMethods[] = {JS_FN("next", RandomNext, 0, 0), JS_FN("nextInt", RandomNextInt, 2, 0),
                                         JS_FS_END};
const JSPropertySpec kRandomProperties[] = {JS_PSG("seed", RandomSeed, JSPROP_ENUMERATE), JS_PS_END};

// ---- vector math --------------------------------------------------------------------------------

struct V3 {
    double x = 0, y = 0, z = 0;
};

// Reads a script object into plain doubles, so the math that follows holds no engine values. x and
// y are read without a fallback, while z falls back to 0, which lets flat {x, y} vectors take part
// in all operations.
V3 VectorArg(JSContext* aCx, JS::HandleValue aValue, const char* aWhat) {
    if (!aValue.isObject()) throw ScriptFault{std::string(aWhat) + " must be a vector {x, y, z?}"};
    JS::RootedObject object(aCx, &aValue.toObject());
    return V3{NumberProperty(aCx, object, "x", std::nullopt), NumberProperty(aCx, object, "y", std::nullopt),
              NumberProperty(aCx, object, "z", 0.0)};
}

// Writes all three parts each time, so a result has a z even when the inputs had none. aOut is set
// only once the object is complete.
bool SetVector(JSContext* aCx, const V3& aVector, JS::MutableHandleValue aOut) {
    JS::RootedObject object(aCx, JS_NewPlainObject(aCx));
    if (!object) return false;
    JS::RootedValue value(aCx);
    const double parts[3] = {aVector.x, aVector.y, aVector.z};
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        value.setNumber(parts[i]);
        if (!JS_DefineProperty(aCx, object, names[i], value, JSPROP_ENUMERATE)) return false;
    }
    aOut.setObject(*object);
    return true;
}

double Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

enum class VectorOp { Add, Sub, Scale, Dot, Cross, Length, Distance, Normalize, Lerp };

// One body serves all vector operations. Op is fixed at compile time, so each entry of
// kVectorFunctions is a function of its own holding just its branch. Operations that need no
// second vector are decided first, so that length, normalize and scale never ask for b.
template <VectorOp Op>
bool VectorFn(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        const V3 a = VectorArg(aCx, args.get(0), "a");
        if constexpr (Op == VectorOp::Length) {
            args.rval().setNumber(std::sqrt(Dot(a, a)));
            return true;
        } else if constexpr (Op == VectorOp::Normalize) {
            const double length = std::sqrt(Dot(a, a));
            // A vector of almost no length has no usable direction and becomes the zero vector,
            // which avoids a division by zero. Otherwise {3, 4, 0} has length 5 and gives {0.6,
            // 0.8, 0}.
            return SetVector(aCx, length > 1e-12 ? V3{a.x / length, a.y / length, a.z / length} : V3{}, args.rval());
        } else if constexpr (Op == VectorOp::Scale) {
            const double s = Number(args.get(1), "scale");
            return SetVector(aCx, V3{a.x * s, a.y * s, a.z * s}, args.rval());
        } else {
            const V3 b = VectorArg(aCx, args.get(1), "b");
            if constexpr (Op == VectorOp::Add) return SetVector(aCx, V3{a.x + b.x, a.y + b.y, a.z + b.z}, args.rval());
            if constexpr (Op == VectorOp::Sub) return SetVector(aCx, V3{a.x - b.x, a.y - b.y, a.z - b.z}, args.rval());
            if constexpr (Op == VectorOp::Dot) {
                args.rval().setNumber(Dot(a, b));
                return true;
            }
            if constexpr (Op == VectorOp::Cross) {
                // Right-handed order: x cross y gives z, as {1, 0, 0} and {0, 1, 0} yield 1 * 1 -
                // 0 * 0 = 1 in the last part. Swapping a and b flips the sign.
                return SetVector(aCx, V3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x},
                                 args.rval());
            }
            if constexpr (Op == VectorOp::Distance) {
                const V3 d{a.x - b.x, a.y - b.y, a.z - b.z};
                args.rval().setNumber(std::sqrt(Dot(d, d)));
                return true;
            }
            if constexpr (Op == VectorOp::Lerp) {
                const double t = Number(args.get(2), "t");
                // t is not clamped: between 0 and 10, a t of 0.5 gives 5 and a t of 1.5 runs past
                // b to 15.
                return SetVector(aCx, V3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t},
                                 args.rval());
            }
        }
        // Not reached for the operations in VectorOp, as each one returns in its branch. A new
        // operation needs a branch above, since returning false without an exception would end the
        // script with no error to catch.
        return false;
    });
}

const JSFunctionSpec kVectorFunctions[] = {
    JS_FN("add", VectorFn<VectorOp::Add>, 2, 0),           JS_FN("sub", VectorFn<VectorOp::Sub>, 2, 0),
    JS_FN("scale", VectorFn<VectorOp::Scale>, 2, 0),       JS_FN("dot", VectorFn<VectorOp::Dot>, 2, 0),
    JS_FN("cross", VectorFn<VectorOp::Cross>, 2, 0),       JS_FN("length", VectorFn<VectorOp::Length>, 1, 0),
    JS_FN("distance", VectorFn<VectorOp::Distance>, 2, 0), JS_FN("normalize", VectorFn<VectorOp::Normalize>, 1, 0),
    JS_FN("lerp", VectorFn<VectorOp::Lerp>, 3, 0),         JS_FS_END};

// ---- grid path finding --------------------------------------------------------------------------

/// A* over a grid of cells, 4 or 8 neighbours (no corner cutting); costs 1 and sqrt(2).
std::vector<int> FindPath(int aWidth, int aHeight, const std::vector<uint8_t>& aBlocked, int aFrom, int aTo,
                          bool aDiagonal) {
    // A cell is numbered y * aWidth + x. The function checks none of its input: both ends must lie
    // inside the grid and aBlocked must hold one entry per cell, which PathFind establishes before
    // the call.
    const size_t cells = size_t(aWidth) * size_t(aHeight);
    // cost is the shortest distance found so far from the start, infinite while a cell is
    // unreached. parent is the cell it was reached from, and closed marks cells that were already
    // expanded.
    std::vector<double> cost(cells, INFINITY);
    std::vector<int> parent(cells, -1);
    std::vector<uint8_t> closed(cells, 0);
    // Distance to the target on an empty grid, so it does not overestimate, which A* needs to find
    // a shortest path. With diagonals, dx = 3 and dy = 1 give 3 + 0.414 = 3.414, the same as two
    // straight steps and one diagonal. Without them it is 3 + 1 = 4.
    auto heuristic = [&](int aCell) {
        const double dx = std::abs(aCell % aWidth - aTo % aWidth), dy = std::abs(aCell / aWidth - aTo / aWidth);
        return aDiagonal ? std::max(dx, dy) + (std::sqrt(2.0) - 1) * std::min(dx, dy) : dx + dy;
    };
    using Entry = std::pair<double, int>;
    // std::greater puts the smallest estimated total on top. Entries with equal totals come out by
    // lower cell number, so the same grid gives the same path each time.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[size_t(aFrom)] = 0;
    open.push({heuristic(aFrom), aFrom});
    // The order matters: the four straight steps come first and the diagonals after them. The loop
    // bound of 4 or 8 and the tests for s >= 4 depend on that split.
    static const int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    while (!open.empty()) {
        const int cell = open.top().second;
        open.pop();
        // The queue cannot change an entry in place, so a cell whose cost drops is pushed a second
        // time. The outdated copy surfaces later and is dropped here.
        if (closed[size_t(cell)]) continue;
        closed[size_t(cell)] = 1;
        if (cell == aTo) break;
        const int x = cell % aWidth, y = cell / aWidth;
        for (int s = 0; s < (aDiagonal ? 8 : 4); ++s) {
            const int nx = x + kSteps[s][0], ny = y + kSteps[s][1];
            if (nx < 0 || ny < 0 || nx >= aWidth || ny >= aHeight) continue;
            const int next = ny * aWidth + nx;
            if (aBlocked[size_t(next)]) continue;
            // A diagonal step needs both cells beside it to be free. Going from (1, 1) to (2, 2)
            // is refused if (2, 1) or (1, 2) is blocked.
            if (s >= 4 && (aBlocked[size_t(y * aWidth + nx)] || aBlocked[size_t(ny * aWidth + x)])) continue;
            const double step = cost[size_t(cell)] + (s >= 4 ? std::sqrt(2.0) : 1.0);
            if (step < cost[size_t(next)]) {
                cost[size_t(next)] = step;
                parent[size_t(next)] = cell;
                open.push({step + heuristic(next), next});
            }
        }
    }
    std::vector<int> path;
    // The target is closed only when it is taken from the queue, so an open target here means that
    // the queue ran dry without reaching it.
    if (!closed[size_t(aTo)]) return path;
    // Walks back from the target. The start is the one cell on the chain with parent -1, because
    // no step can undercut its cost of 0. When start and target are the same, the path is that
    // single cell.
    for (int cell = aTo; cell != -1; cell = parent[size_t(cell)]) path.push_back(cell);
    return {path.rbegin(), path.rend()};
}

/// findPath(grid {width, height, blocked}, from {x, y}, to {x, y}, diagonal?): the cells from start to
/// target, both included, or null when none leads there.
bool PathFind(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        if (!args.get(0).isObject()) throw ScriptFault{"grid must be {width, height, blocked}"};
        JS::RootedObject grid(aCx, &args.get(0).toObject());
        const double width = NumberProperty(aCx, grid, "width", std::nullopt);
        const double height = NumberProperty(aCx, grid, "height", std::nullopt);
        // The ranges are tested in positive form and then negated, so NaN fails too. The product
        // may reach 2^26 = 67108864 cells, which keeps cell numbers within int and bounds the
        // memory FindPath allocates per cell.
        if (!(width >= 1 && height >= 1 && width * height <= 1 << 26) || std::trunc(width) != width ||
            std::trunc(height) != height) {
            throw ScriptFault{"grid width and height must be whole numbers >= 1"};
        }
        const int w = int(width), h = int(height);
        JS::RootedValue blockedValue(aCx);
        if (!JS_GetProperty(aCx, grid, "blocked", &blockedValue)) return false;
        std::vector<uint8_t> blocked;
        // Bytes are taken over as they are, and any value but 0 blocks its cell. A plain array
        // goes by truthiness instead, so there the string "0" blocks while the number 0 does not.
        if (auto bytes = MaybeBytes(blockedValue)) {
            blocked = std::move(*bytes);
        } else {
            bool isArray = false;
            if (!JS::IsArrayObject(aCx, blockedValue, &isArray)) return false;
            if (!isArray) throw ScriptFault{"grid.blocked must be a Uint8Array or an array"};
            JS::RootedObject list(aCx, &blockedValue.toObject());
            uint32_t length = 0;
            if (!JS::GetArrayLength(aCx, list, &length)) return false;
            JS::RootedValue item(aCx);
            for (uint32_t i = 0; i < length; ++i) {
                if (!JS_GetElement(aCx, list, i, &item)) return false;
                blocked.push_back(JS::ToBoolean(item) ? 1 : 0);
            }
        }
        // FindPath indexes this vector without bounds checks, so the exact size has to be settled
        // here.
        if (blocked.size() != size_t(w) * size_t(h)) throw ScriptFault{"grid.blocked must hold width * height cells"};
        // Turns a point into its cell number, as {x: 2, y: 3} on a grid 10 wide becomes 3 * 10 + 2
        // = 32. Fractions are refused and not rounded.
        auto cellOf = [&](JS::HandleValue aPoint, const char* aWhat) {
            if (!aPoint.isObject()) throw ScriptFault{std::string(aWhat) + " must be {x, y}"};
            JS::RootedObject point(aCx, &aPoint.toObject());
            const double x = NumberProperty(aCx, point, "x", std::nullopt);
            const double y = NumberProperty(aCx, point, "y", std::nullopt);
            if (!(x >= 0 && y >= 0 && x < w && y < h) || std::trunc(x) != x || std::trunc(y) != y) {
                throw ScriptFault{std::string(aWhat) + " lies outside the grid"};
            }
            return int(y) * w + int(x);
        };
        const int from = cellOf(args.get(1), "from"), to = cellOf(args.get(2), "to");
        // FindPath looks only at the cells it steps into and would walk out of a blocked start, so
        // that case is caught here. A blocked target could never be reached, and this spares the
        // search.
        if (blocked[size_t(from)] || blocked[size_t(to)]) {
            args.rval().setNull();
            return true;
        }
        // Leaving out the fourth argument means false, that is four neighbours.
        std::vector<int> path = FindPath(w, h, blocked, from, to, JS::ToBoolean(args.get(3)));
        if (path.empty()) {
            args.rval().setNull();
            return true;
        }
        JS::RootedObject list(aCx, JS::NewArrayObject(aCx, path.size()));
        if (!list) return false;
        JS::RootedValue point(aCx);
        for (size_t i = 0; i < path.size(); ++i) {
            // Reverses the numbering: on a grid 10 wide, cell 32 gives x = 32 % 10 = 2 and y = 32
            // / 10 = 3.
            if (!SetVector(aCx, V3{double(path[i] % w), static_cast<double>(path[i] / w), 0}, &point)) return false;
            JS::RootedObject object(aCx, &point.toObject());
            // SetVector also writes a z, which a grid point does not have, so it is removed before
            // the script sees the point.
            if (!JS_DeleteProperty(aCx, object, "z")) return false;
            if (!JS_SetElement(aCx, list, uint32_t(i), point)) return false;
        }
        args.rval().setObject(*list);
        return true;
    });
}

const JSFunctionSpec kPathFunctions[] = {JS_FN("findPath", PathFind, 4, 0), JS_FS_END};

// ---- output file stream -------------------------------------------------------------------------

struct OutFile {
    // Null once the stream is closed. This pointer is the whole open or closed state that the
    // methods test.
    FILE* file = nullptr;
    // Bytes accepted by write since this stream was opened. In append mode the earlier content of
    // the file is not counted.
    double written = 0;
    // Closes a file the script left open. This happens when the collector frees the object, at no
    // fixed time, and a failure goes unreported, so a script that cares about the result must call
    // close itself.
    ~OutFile() {
        if (file) std::fclose(file);
    }
};

void OutFileFinalize(JS::GCContext*, JSObject* aObject) { delete JS::GetMaybePtrFromReservedSlot<OutFile>(aObject, 0); }

const JSClassOps kOutFileOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, OutFileFinalize};
const JSClass kOutFileClass = {"OutFileStream", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                               &kOutFileOps};

bool OutFileConstruct(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        if (!args.isConstructing()) throw ScriptFault{"OutFileStream must be called with new"};
        const std::string path = Text(aCx, args.get(0), "path");
        const bool append = JS::ToBoolean(args.get(1));
        auto out = std::make_unique<OutFile>();
        // wb empties an existing file, while ab keeps it and writes at its end. Both are binary,
        // so line ends are not translated on Windows.
        out->file = std::fopen(path.c_str(), append ? "ab" : "wb");
        if (!out->file) throw ScriptFault{"cannot open " + path + ": " + std::strerror(errno)};
        // Creating the object can fail. Until release below hands it to the slot, the unique_ptr
        // owns the stream, so the early return closes the file.
        JS::RootedObject self(aCx, JS_NewObjectForConstructor(aCx, &kOutFileClass, args));
        if (!self) return false;
        JS::SetReservedSlot(self, 0, JS::PrivateValue(out.release()));
        args.rval().setObject(*self);
        return true;
    });
}

// The entry for methods that need an open file, here write and flush. Close and the two properties
// use Self directly, so they still work on a closed stream.
OutFile* OpenSelf(JSContext* aCx, const JS::CallArgs& aArgs) {
    OutFile* self = Self<OutFile>(aCx, aArgs, &kOutFileClass);
    if (!self->file) throw ScriptFault{"the stream is closed"};
    return self;
}

/// write(text or bytes)
bool OutFileWrite(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        OutFile* self = OpenSelf(aCx, args);
        std::vector<uint8_t> bytes;
        // Text goes out as the bytes Text returns, with no line end added; anything else must be
        // convertible by Bytes.
        if (args.get(0).isString()) {
            const std::string text = Text(aCx, args.get(0), "data");
            bytes.assign(text.begin(), text.end());
        } else {
            bytes = Bytes(args.get(0), "data");
        }
        // fwrite fills the buffer of the C library, so a full disk may show up only at a later
        // write, flush or close. A failed write leaves the counter below unchanged, though part of
        // the data may have gone out.
        if (std::fwrite(bytes.data(), 1, bytes.size(), self->file) != bytes.size()) {
            throw ScriptFault{std::string("write failed: ") + std::strerror(errno)};
        }
        self->written += double(bytes.size());
        args.rval().setUndefined();
        return true;
    });
}

bool OutFileFlush(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        if (std::fflush(OpenSelf(aCx, args)->file) != 0) throw ScriptFault{"flush failed"};
        args.rval().setUndefined();
        return true;
    });
}

bool OutFileClose(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        OutFile* self = Self<OutFile>(aCx, args, &kOutFileClass);
        // Closing a closed stream counts as success, so a script may call close twice.
        const bool ok = !self->file || std::fclose(self->file) == 0;
        // Cleared before the fault is thrown, because fclose invalidates the handle even when it
        // fails. Otherwise the destructor would close it a second time.
        self->file = nullptr;
        if (!ok) throw ScriptFault{"close failed"};
        args.rval().setUndefined();
        return true;
    });
}

bool OutFileIsOpen(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        args.rval().setBoolean(Self<OutFile>(aCx, args, &kOutFileClass)->file != nullptr);
        return true;
    });
}

bool OutFileLength(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        args.rval().setNumber(Self<OutFile>(aCx, args, &kOutFileClass)->written);
        return true;
    });
}

const JSFunctionSpec kOutFileMethods[] = {JS_FN("write", OutFileWrite, 1, 0), JS_FN("flush", OutFileFlush, 0, 0),
                                          JS_FN("close", OutFileClose, 0, 0), JS_FS_END};
const JSPropertySpec kOutFileProperties[] = {JS_PSG("isOpen", OutFileIsOpen, JSPROP_ENUMERATE),
                                             JS_PSG("written", OutFileLength, JSPROP_ENUMERATE), JS_PS_END};

// ---- files --------------------------------------------------------------------------------------

bool FsExists(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        args.rval().setBoolean(FileExists(Text(aCx, args.get(0), "path"), PlaceArg(aCx, args.get(1))));
        return true;
    });
}

/// readBytes(path, place?, bundleCipher?) / readText(path, place?): null when the file cannot be read.
template <bool AsText>
bool FsRead(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        const std::string path = Text(aCx, args.get(0), "path");
        // The third argument matters for readBytes alone: for text the flag is fixed to false,
        // whatever the script passes.
        auto bytes = ReadWholeFile(path, PlaceArg(aCx, args.get(1)), !AsText && JS::ToBoolean(args.get(2)));
        if (!bytes) {
            // A file that cannot be read is an ordinary result and not an exception, so the script
            // has to test for null. An empty file that was read does not take this path.
            args.rval().setNull();
            return true;
        }
        if constexpr (AsText) return SetString(aCx, std::string(bytes->begin(), bytes->end()), args.rval());
        return SetBytes(aCx, bytes->data(), bytes->size(), args.rval());
    });
}

const JSFunctionSpec kFsFunctions[] = {JS_FN("exists", FsExists, 2, 0), JS_FN("readText", FsRead<true>, 2, 0),
                                       JS_FN("readBytes", FsRead<false>, 3, 0), JS_FS_END};

// ---- word filter --------------------------------------------------------------------------------

bool FilterReadyFn(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    // Goes without Guarded, as it reads no arguments and throws no ScriptFault.
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    (void)aCx;
    args.rval().setBoolean(FilterReady());
    return true;
}

bool FilterContainsFn(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        // False also when no word list has been loaded, so a script that must tell the two apart
        // asks ready first.
        args.rval().setBoolean(FilterContains(Text(aCx, args.get(0), "text")));
        return true;
    });
}

/// replace(text, mask = "*"): every block word's characters become the mask's first character.
bool FilterReplaceFn(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        char32_t mask = '*';
        if (!args.get(1).isUndefined()) {
            std::u32string chars = DecodeUtf8(Text(aCx, args.get(1), "mask"));
            if (chars.empty()) throw ScriptFault{"mask must not be empty"};
            // Only the first code point counts, so "ab" masks with a. The mask is written once per
            // code point of the match, stop characters inside it included, so the text keeps its
            // number of code points.
            mask = chars[0];
        }
        return SetString(aCx, FilterReplace(Text(aCx, args.get(0), "text"), mask), args.rval());
    });
}

const JSFunctionSpec kFilterFunctions[] = {JS_FN("ready", FilterReadyFn, 0, 0),
                                           JS_FN("contains", FilterContainsFn, 1, 0),
                                           JS_FN("replace", FilterReplaceFn, 2, 0), JS_FS_END};

// ---- LZMA ---------------------------------------------------------------------------------------

template <bool Compress>
bool LzmaBytes(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        const std::vector<uint8_t> in = Bytes(args.get(0), "data");
        std::vector<uint8_t> out;
        // Compress is known at compile time and picks the direction. The level is read only when
        // compressing and is 6 if the script gives none.
        const int32_t rc =
            Compress ? LzmaCompress(in, int32_t(NumberOr(args.get(1), 6, "level")), out) : LzmaDecompress(in, out);
        // Failure becomes an exception here because the return value is the data. The file
        // versions below hand their result code to the script instead.
        if (rc != 0)
            throw ScriptFault{std::string(Compress ? "lzma compress" : "lzma decompress") + " failed with code " +
                              std::to_string(rc)};
        return SetBytes(aCx, out.data(), out.size(), args.rval());
    });
}

template <bool Compress>
bool LzmaFile(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return Guarded(aCx, [&] {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        const std::string in = Text(aCx, args.get(0), "input path"), out = Text(aCx, args.get(1), "output path");
        // The code reaches the script as a plain number, so a failure raises no exception and the
        // script has to look at it.
        args.rval().setInt32(Compress
                                 ? LzmaCompressFile(in.c_str(), out.c_str(), int32_t(NumberOr(args.get(2), 6, "level")))
                                 : LzmaUncompressFile(in.c_str(), out.c_str()));
        return true;
    });
}

const JSFunctionSpec kLzmaFunctions[] = {
    JS_FN("compress", LzmaBytes<true>, 2, 0), JS_FN("decompress", LzmaBytes<false>, 1, 0),
    JS_FN("compressFile", LzmaFile<true>, 3, 0), JS_FN("uncompressFile", LzmaFile<false>, 2, 0), JS_FS_END};

/// Defines a class with a constructor on `native`.
bool DefineClass(ModuleScope& aScope, const JSClass* aClass, JSNative aConstruct, unsigned aArgs,
                 const JSPropertySpec* aProperties, const JSFunctionSpec* aMethods) {
    // Checked first because the calls below need the context and the native object of the scope.
    if (!aScope.Ok()) return false;
    JS::RootedObject none(aScope.Cx());
    // A null parent prototype makes the class inherit from Object. Methods and properties go on
    // the prototype, and the two nulls at the end mean there are no static members. aArgs is the
    // constructor's length as a script sees it.
    return JS_InitClass(aScope.Cx(), aScope.Native(), none, aClass, aConstruct, aArgs, aProperties, aMethods, nullptr,
                        nullptr) != nullptr;
}

// Turns a failed registration into a warning in the log, so one module that fails does not stop
// the others. Without a context it returns silently.
void Report(ModuleScope& aScope, bool aOk, const char* aModule) {
    if (aOk || !aScope.Cx()) return;
    // A failed definition can leave an exception pending. It is cleared here because the caller is
    // native code, and the exception would otherwise surface in some later, unrelated script call.
    if (JS_IsExceptionPending(aScope.Cx())) JS_ClearPendingException(aScope.Cx());
    Log(kWarn, std::string("script module ") + aModule + " could not be registered");
}

}  // namespace
}  // namespace Quorvalin::NativeLib::Script

using namespace Quorvalin::NativeLib::Script;

// Defines no module of its own: it opens a scope and logs a warning if that did not work.
void InitNativeForScript(void* aIsolate) {
    ModuleScope scope(aIsolate);
    Report(scope, scope.Ok(), "native");
}

// The pattern of the functions below: open a scope on the environment, define one module or class
// in it and report the outcome. The caller gets no result unless the function returns one.
void RegisterSqliteToScript(void* aIsolate) {
    ModuleScope scope(aIsolate);
    Report(scope, scope.DefineModule("sqlite", kSqliteFunctions), "sqlite");
}

void RegisterRNGToScript(void* aIsolate) {
    ModuleScope scope(aIsolate);
    // A class and not a module, so scripts create generators with new and each one has its own
    // state.
    Report(scope, DefineClass(scope, &kRandomClass, RandomConstruct, 1, kRandomProperties, kRandomMethods), "Random");
}

void RegisterVectorForJsToScript(void* aIsolate) {
    ModuleScope scope(aIsolate);
    Report(scope, scope.DefineModule("vector", kVectorFunctions), "vector");
}

void RegisterPathFinderToScript(void* aIsolate) {
    ModuleScope scope(aIsolate);
    Report(scope, scope.DefineModule("pathFinder", kPathFunctions), "pathFinder");
}

void RegisterOutFileStreamToScript(void* aIsolate) {
    ModuleScope scope(aIsolate);
    Report(scope, DefineClass(scope, &kOutFileClass, OutFileConstruct, 2, kOutFileProperties, kOutFileMethods),
           "OutFileStream");
}

void RegisterFileSystemToScript(void* aIsolate) {
    ModuleScope scope(aIsolate);
    Report(scope, scope.DefineModule("fs", kFsFunctions), "fs");
}

int32_t RegisterTrieFilterToScript(void* aIsolate) {
    ModuleScope scope(aIsolate);
    // Registers the functions only. The words come from TrieFilterInit, and since the trie is
    // shared by the whole process, they may be loaded before or after this call.
    const bool ok = scope.DefineModule("filter", kFilterFunctions) != nullptr;
    Report(scope, ok, "filter");
    // Here the caller learns of a failure, as -1, in addition to the warning in the log.
    return ok ? 0 : -1;
}

void RegisterLZMAToScript(void* aIsolate) {
    ModuleScope scope(aIsolate);
    Report(scope, scope.DefineModule("lzma", kLzmaFunctions), "lzma");
}
