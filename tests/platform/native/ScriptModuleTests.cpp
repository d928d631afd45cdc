#include <gtest/gtest.h>

#include "NativeTestSupport.h"
#include "ScriptEngineSupport.h"
#include "platform/native/NativeApi.h"
#include "platform/script/ScriptEnvironment.h"

using namespace NativeTesting;

namespace {

using Engine::Testing::NoModules;
using Engine::Testing::ScriptEngineShutdown;

[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

/// An environment with every native module registered, in the host's order.
class ScriptModuleTest : public testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<Engine::ScriptEnvironment>(
            Engine::ScriptEnvironment::Options{std::make_shared<NoModules>()});
        void* isolate = &env->Core();
        InitNativeForScript(isolate);
        RegisterSqliteToScript(isolate);
        RegisterRNGToScript(isolate);
        RegisterVectorForJsToScript(isolate);
        RegisterPathFinderToScript(isolate);
        RegisterOutFileStreamToScript(isolate);
        RegisterFileSystemToScript(isolate);
        ASSERT_EQ(RegisterTrieFilterToScript(isolate), 0);
        RegisterLZMAToScript(isolate);
    }
    void TearDown() override {
        env.reset();
        Engine::ScriptEnvironment::CollectGarbage();
        CleanFileSystem();
    }
    std::string Eval(const std::string& aCode) { return env->EvalToString(aCode, "test.js"); }
    /// The message of the error the code throws, or "no error".
    std::string ErrorOf(const std::string& aCode) {
        return Eval("(() => { try { " + aCode + "; return 'no error'; } catch (e) { return String(e.message); } })()");
    }

    std::unique_ptr<Engine::ScriptEnvironment> env;
    TempFolder temp;
};

}  // namespace

TEST_F(ScriptModuleTest, QueriesBindParametersAndGiveRowsByColumn) {
    const std::string db = temp / "t.db";
    EXPECT_EQ(Eval("const db = '" + db +
                   "';"
                   "native.sqlite.execute(db, 'CREATE TABLE t (id INTEGER, name TEXT, v REAL, b BLOB)');"
                   "String(native.sqlite.execute(db, 'INSERT INTO t VALUES (?, ?, ?, ?), (?, ?, ?, ?)',"
                   "  [1, 'a\\u4e2d', 0.5, new Uint8Array([0, 255]), 2, null, 1e300, null]))"),
              "2");
    EXPECT_EQ(
        Eval("JSON.stringify(native.sqlite.query(db, 'SELECT id, name, v FROM t WHERE id >= ? ORDER BY id', [1]))"),
        R"([{"id":1,"name":"a中","v":0.5},{"id":2,"name":null,"v":1e+300}])");
    EXPECT_EQ(Eval("Array.from(native.sqlite.query(db, 'SELECT b FROM t WHERE id = 1')[0].b).join()"), "0,255");
    EXPECT_EQ(ErrorOf("native.sqlite.query(db, 'SELECT nope FROM t')"), "sqlite: " + db + ": no such column: nope");
    EXPECT_EQ(ErrorOf("native.sqlite.query(db, 'SELECT 1', [{}])"),
              "sqlite parameter 0 is not a number, text, bytes or null");
    Eval("native.sqlite.close(db)");
}

TEST_F(ScriptModuleTest, RandomSequencesFollowTheSeed) {
    EXPECT_EQ(
        Eval("const seq = (s) => { const r = new native.Random(s); return [r.next(), r.next(), r.nextInt(0, 1000)]; };"
             "JSON.stringify(seq(42)) === JSON.stringify(seq(42))"),
        "true");
    EXPECT_EQ(Eval("JSON.stringify(seq(42)) !== JSON.stringify(seq(43))"), "true");
    EXPECT_EQ(Eval("const r = new native.Random(5); let ok = r.seed === 5; const seen = new Set();"
                   "for (let i = 0; i < 2000; ++i) { const n = r.nextInt(-3, 4); ok = ok && n >= -3 && n < 4 &&"
                   " Number.isInteger(n); seen.add(n); const f = r.next(); ok = ok && f >= 0 && f < 1; }"
                   "ok && seen.size === 7"),
              "true");
    EXPECT_EQ(ErrorOf("new native.Random(1).nextInt(3, 3)"), "nextInt needs min < max within 2^32");
    EXPECT_EQ(ErrorOf("native.Random.prototype.next.call({})"), "not a Random");
}

TEST_F(ScriptModuleTest, VectorMathOnPlainObjects) {
    const std::pair<const char*, const char*> cases[] = {
        {"native.vector.add({x: 1, y: 2, z: 3}, {x: 4, y: 5, z: 6})", R"({"x":5,"y":7,"z":9})"},
        {"native.vector.sub({x: 1, y: 2}, {x: 4, y: 5, z: 6})", R"({"x":-3,"y":-3,"z":-6})"},
        {"native.vector.cross({x: 1, y: 0, z: 0}, {x: 0, y: 1, z: 0})", R"({"x":0,"y":0,"z":1})"},
        {"native.vector.dot({x: 1, y: 2, z: 3}, {x: 4, y: 5, z: 6})", "32"},
        {"native.vector.length({x: 3, y: 4})", "5"},
        {"native.vector.distance({x: 1, y: 1}, {x: 4, y: 5})", "5"},
        {"native.vector.normalize({x: 0, y: 0, z: 2})", R"({"x":0,"y":0,"z":1})"},
        {"native.vector.normalize({x: 0, y: 0})", R"({"x":0,"y":0,"z":0})"},
        {"native.vector.lerp({x: 0, y: 0}, {x: 10, y: -10}, 0.25)", R"({"x":2.5,"y":-2.5,"z":0})"},
        {"native.vector.scale({x: 1, y: -2, z: 0.5}, 2)", R"({"x":2,"y":-4,"z":1})"},
    };
    for (auto [code, expected] : cases) EXPECT_EQ(Eval(std::string("JSON.stringify(") + code + ")"), expected) << code;
    EXPECT_EQ(ErrorOf("native.vector.add({x: 1}, {x: 1, y: 1})"), "property y must be a number");
}

TEST_F(ScriptModuleTest, PathsGoAroundWallsAndNeverCutCorners) {
    // 5 x 4, a wall in column 2 open only in the bottom row:
    //   S . # . T
    //   . . # . .
    //   . . # . .
    //   . . . . .
    Eval(
        "const grid = { width: 5, height: 4, blocked: new Uint8Array([0,0,1,0,0, 0,0,1,0,0, 0,0,1,0,0, 0,0,0,0,0]) };");
    EXPECT_EQ(Eval("const p4 = native.pathFinder.findPath(grid, {x: 0, y: 0}, {x: 4, y: 0});"
                   "p4.length + ':' + JSON.stringify(p4[0]) + JSON.stringify(p4[p4.length - 1])"),
              R"(11:{"x":0,"y":0}{"x":4,"y":0})");
    EXPECT_EQ(Eval("p4.every((c, i) => i === 0 || Math.abs(c.x - p4[i-1].x) + Math.abs(c.y - p4[i-1].y) === 1 &&"
                   " !grid.blocked[c.y * 5 + c.x])"),
              "true");
    EXPECT_EQ(
        Eval("const p8 = native.pathFinder.findPath(grid, {x: 0, y: 0}, {x: 4, y: 0}, true);"
             "p8.every((c, i) => i === 0 || !grid.blocked[c.y * 5 + p8[i-1].x] && !grid.blocked[p8[i-1].y * 5 + c.x])"
             " && p8.length < p4.length"),
        "true");
    EXPECT_EQ(Eval("String(native.pathFinder.findPath({width: 3, height: 1, blocked: [0, 1, 0]}, {x: 0, y: 0}, {x: 2, "
                   "y: 0}))"),
              "null");
    EXPECT_EQ(ErrorOf("native.pathFinder.findPath(grid, {x: 5, y: 0}, {x: 0, y: 0})"), "from lies outside the grid");
    EXPECT_EQ(ErrorOf("native.pathFinder.findPath({width: 2, height: 2, blocked: [0]}, {x: 0, y: 0}, {x: 1, y: 1})"),
              "grid.blocked must hold width * height cells");
}

TEST_F(ScriptModuleTest, OutputStreamWritesTextAndBytes) {
    const std::string path = temp / "out.txt";
    EXPECT_EQ(Eval("const s = new native.OutFileStream('" + path +
                   "');"
                   "s.write('line \\u4e2d\\n'); s.write(new Uint8Array([65, 66])); s.flush(); s.written"),
              "11");
    EXPECT_EQ(ReadFile(path), std::vector<uint8_t>({'l', 'i', 'n', 'e', ' ', 0xe4, 0xb8, 0xad, '\n', 'A', 'B'}));
    EXPECT_EQ(Eval("s.close(); s.isOpen"), "false");
    EXPECT_EQ(ErrorOf("s.write('more')"), "the stream is closed");
    Eval("const a = new native.OutFileStream('" + path + "', true); a.write('C'); a.close()");
    EXPECT_EQ(ReadFile(path).back(), 'C');
    EXPECT_NE(ErrorOf("new native.OutFileStream('" + (temp / "no/such/folder/x") + "')").find("cannot open"),
              std::string::npos);
}

TEST_F(ScriptModuleTest, FilesFilterAndLzmaReachTheNativeLibrary) {
    WriteFile(temp / "package/cfg/a.txt", {'h', 'i'});
    std::vector<uint8_t> coded = {1, 2, 3, 4, 5};
    BasicEncrypt(coded.data(), 5, 0);
    WriteFile(temp / "package/Bundle/b", coded);
    SetAAssetMgr((void*)(temp / "package").c_str());
    EXPECT_EQ(Eval("[native.fs.exists('cfg/a.txt', 'package'), native.fs.exists('cfg/a.txt'),"
                   " native.fs.readText('cfg/a.txt', 'package'), native.fs.readText('../x', 'package'),"
                   " Array.from(native.fs.readBytes('Bundle/b', 'package', true)).join('')].join()"),
              "true,false,hi,,12345");

    const std::string words = "bad\nworse\n";
    WriteFile(temp / "words.txt", std::vector<uint8_t>(words.begin(), words.end()));
    ASSERT_EQ(TrieFilterInit((temp / "words.txt").c_str(), 0, 0, " ."), 2);
    EXPECT_EQ(Eval("[native.filter.ready(), native.filter.contains('a B.a D day'), native.filter.contains('ba'),"
                   " native.filter.replace('so b a d, WORSE!', '#')].join('|')"),
              "true|true|false|so #####, #####!");

    const std::string plain = temp / "plain.txt";
    WriteFile(plain, std::vector<uint8_t>(3000, 'z'));
    ASSERT_EQ(Shell("xz -c " + plain + " > " + (temp / "p.xz")), 0);
    EXPECT_EQ(Eval("const packed = native.fs.readBytes('" + (temp / "p.xz") +
                   "');"
                   "const bytes = native.lzma.decompress(packed);"
                   "const again = native.lzma.decompress(native.lzma.compress(bytes, 1));"
                   "bytes.length + ':' + again.every(b => b === 122) + ':' + again.length"),
              "3000:true:3000");
    EXPECT_EQ(ErrorOf("native.lzma.decompress(new Uint8Array(64).fill(7))"), "lzma decompress failed with code 7");
}

TEST_F(ScriptModuleTest, EnvironmentsGetTheirOwnModulesAndADisposedOneIsRefused) {
    auto other =
        std::make_unique<Engine::ScriptEnvironment>(Engine::ScriptEnvironment::Options{std::make_shared<NoModules>()});
    EXPECT_EQ(other->EvalToString("typeof native", "t.js"), "undefined");
    void* isolate = &other->Core();
    RegisterRNGToScript(isolate);
    EXPECT_EQ(other->EvalToString("typeof native.Random + typeof native.sqlite", "t.js"), "functionundefined");
    other->Dispose();
    RegisterVectorForJsToScript(isolate);  // nothing happens in a dead environment
    other.reset();
    EXPECT_EQ(Eval("typeof native.vector.add"), "function");
}
