/*
 * Packs a content folder, laid over an optional stock folder, into one hashed zip per bundle,
 * hashed loose resource files and an AssetList.txt that names them. Pack sorts the files into
 * bundles and resources, checks them and works out which bundles need which, and returns with the
 * collected errors before anything is built if a check failed. It then zips, enciphers and hashes
 * the bundles, in that order, because file names and list entries depend on the final bytes. Files
 * the base list already names are left out, and the new list is written last.
 */
#include "Packer.h"

#include <openssl/evp.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "host/assets/list/AssetList.h"
#include "platform/native/NativeApi.h"

namespace Quorvalin::Pack {
namespace {

namespace fs = std::filesystem;
using AssetManager::ResourceProvider::AssetList;
using AssetManager::ResourceProvider::AssetListParser;
using AssetManager::ResourceProvider::BundleFileInfo;
using AssetManager::ResourceProvider::BundleFileMap;
using AssetManager::ResourceProvider::ExtraInfoMap;
using AssetManager::ResourceProvider::ResFileInfo;
using AssetManager::ResourceProvider::ResFileMap;

using Bytes = std::string;

Bytes ReadAll(const fs::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Two lower-case digits per byte, high half first, so a byte 0x3f becomes "3f" and the 16-byte MD5
// digest becomes 32 characters.
std::string Md5Hex(const Bytes& aBytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(aBytes.data(), aBytes.size(), digest, &length, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// The short content hash that goes into file names.
std::string NameHash(const Bytes& aBytes) { return Md5Hex(aBytes).substr(0, 16); }

// Files under `aRoot`, by path relative to it with "/" separators, in byte order.
std::map<std::string, fs::path> FilesUnder(const fs::path& aRoot) {
    std::map<std::string, fs::path> files;
    // A folder that does not exist counts as empty; the iterator below would throw for it.
    if (!fs::is_directory(aRoot)) return files;
    for (auto& entry : fs::recursive_directory_iterator(aRoot)) {
        // Folders are walked but not recorded, so an empty folder leaves no trace in the package.
        if (!entry.is_regular_file()) continue;
        files.emplace(fs::relative(entry.path(), aRoot).generic_string(), entry.path());
    }
    return files;
}

// The asset key of a file of a bundle: the file itself, or the first folder of its path whose name
// holds a dot (an asset made of parts). Kept in step with the engine's reading of bundles.
std::string AssetKeyOf(const std::string& aPath) {
    // Looks at one folder name per turn. For "ui/hero.prefab/part.json" the first turn finds the
    // slash at 2 and no dot before it; the second starts at 3, finds the dot at 7 before the slash
    // at 14, and returns "ui/hero.prefab". For "ui/icon.png" no slash is left on the second turn,
    // so the whole path is the key.
    size_t start = 0;
    for (;;) {
        size_t slash = aPath.find('/', start);
        if (slash == std::string::npos) return aPath;
        if (aPath.find('.', start) < slash) return aPath.substr(0, slash);
        start = slash + 1;
    }
}

std::string FileName(const std::string& aPath) {
    auto slash = aPath.rfind('/');
    return slash == std::string::npos ? aPath : aPath.substr(slash + 1);
}

bool IsJsonAsset(const std::string& aPath) {
    static const std::set<std::string> kinds{".template", ".scene", ".mat",  ".material", ".timeline",
                                             ".skeleton", ".ui",    ".bank", ".json"};
    // The match is case-sensitive and looks at the file itself, not at its asset key, so a .json
    // part inside a dotted folder counts too.
    return kinds.count(fs::path(aPath).extension().string()) != 0;
}

void CollectStrings(const nlohmann::json& aValue, std::set<std::string>& aOut) {
    // Walks the document recursively and keeps string values at any depth. Iterating an object
    // yields its values, so member names are not collected; numbers, booleans and nulls are passed
    // over.
    if (aValue.is_string()) {
        // "fx/a.prefab[root]" is kept as "fx/a.prefab", the form in which asset keys are compared.
        // Only the last bracket pair goes: "a[b][c]" becomes "a[b]".
        std::string text = aValue.get<std::string>();
        // A load key names a part between its last "[" and a final "]".
        if (!text.empty() && text.back() == ']')
            if (auto open = text.rfind('['); open != std::string::npos) text = text.substr(0, open);
        aOut.insert(text);
    } else if (aValue.is_array() || aValue.is_object()) {
        for (auto& item : aValue) CollectStrings(item, aOut);
    }
}

/// The bytes that a kept buffer source holds.
Bytes SourceBytes(zip_source_t* aSource) {
    // Measures by seeking to the end, then rewinds and reads it all. The archive must already have
    // been closed into the source, and the caller must still hold its own reference to it.
    Bytes bytes;
    zip_source_open(aSource);
    zip_source_seek(aSource, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(aSource)));
    zip_source_seek(aSource, 0, SEEK_SET);
    zip_source_read(aSource, bytes.data(), bytes.size());
    zip_source_close(aSource);
    return bytes;
}

/// The zip with every entry that deflating did not make smaller (a texture's bytes, say) stored
/// instead: reading it is then one plain read of its bytes rather than an inflate of stored blocks.
bool StoreWhatDoesNotShrink(Bytes& aZip, std::string& aError) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the memory owned by aZip, so aZip must not change while the archive reads from
    // it. It is replaced only at the end, once SourceBytes has copied the new archive out.
    zip_source_t* source = zip_source_buffer_create(aZip.data(), aZip.size(), 0, &error);
    // Closing or discarding the archive gives up one reference to the source. This extra one keeps
    // the source alive for SourceBytes, and the zip_source_free calls below release it.
    if (source) zip_source_keep(source);
    zip_t* zip = source ? zip_open_from_source(source, 0, &error) : nullptr;
    if (!zip) {
        aError = zip_error_strerror(&error);
        zip_source_free(source);
        return false;
    }
    bool changed = false;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        // An entry of 1000 bytes that deflated to 999 stays deflated; one that came to 1000 or
        // 1005 goes on to be stored.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.comp_size < st.size) continue;
        // Entries that are stored already must not set `changed`, or the archive would be
        // rewritten for nothing.
        if (st.comp_method == ZIP_CM_STORE) continue;
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        changed = true;
    }
    if (!changed) {
        // Drops the handle without writing; aZip already holds the right bytes.
        zip_discard(zip);
        zip_source_free(source);
        return true;
    }
    // The recompression happens here, not in the loop. When closing fails the handle stays open,
    // so its error can still be read and it must still be discarded.
    if (zip_close(zip) != 0) {
        aError = zip_strerror(zip);
        zip_discard(zip);
        zip_source_free(source);
        return false;
    }
    aZip = SourceBytes(source);
    zip_source_free(source);
    return true;
}

// A zip whose bytes depend on nothing but the files: fixed times, fixed order, fixed compression
// (deflate at level 9, or none for an entry that it does not make smaller).
bool MakeZip(const std::map<std::string, Bytes>& aFiles, Bytes& aOut, std::string& aError) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (target) zip_source_keep(target);
    // The new buffer is empty and so not yet a zip; ZIP_TRUNCATE starts a fresh archive without
    // trying to read one from it.
    zip_t* zip = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
    if (!zip) {
        aError = zip_error_strerror(&error);
        zip_source_free(target);
        return false;
    }
    for (auto& [name, bytes] : aFiles) {
        // The source only points at `bytes`. libzip reads it when the archive is closed, so aFiles
        // must stay unchanged until then.
        zip_source_t* file = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        zip_int64_t index = zip_file_add(zip, name.c_str(), file, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            aError = name + ": " + zip_strerror(zip);
            // The archive takes ownership of the source only when adding succeeds, so it is freed
            // by hand on this path alone.
            zip_source_free(file);
            zip_discard(zip);
            zip_source_free(target);
            return false;
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        // Time 0 and a date of year 0, month 1, day 1 in DOS form: midnight on 1 January 1980. A
        // real time here would give the same content a different hash, and so a different bundle
        // name, on every run.
        zip_file_set_dostime(zip, static_cast<zip_uint64_t>(index), 0, (0 << 9) | (1 << 5) | 1, 0);
        // Marks each entry as a regular Unix file with mode 0644, whatever mode the source file
        // has or platform the tool runs on.
        zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, 0100644u << 16);
    }
    if (zip_close(zip) != 0) {
        aError = zip_strerror(zip);
        zip_discard(zip);
        zip_source_free(target);
        return false;
    }
    aOut = SourceBytes(target);
    zip_source_free(target);
    // A second pass is needed because the compressed sizes are known only once the archive has
    // been closed.
    return StoreWhatDoesNotShrink(aOut, aError);
}

// The asset list of a base package: a folder, or a zip with the package under assets/.
bool ReadBaseList(const std::string& aBase, std::string& aText) {
    // Returns false without a message for every kind of failure; Pack reports them all with one
    // line that names the base.
    if (fs::is_directory(aBase)) {
        fs::path path = fs::path(aBase) / "AssetList.txt";
        if (!fs::is_regular_file(path)) return false;
        aText = ReadAll(path);
        return true;
    }
    int error = 0;
    zip_t* zip = zip_open(aBase.c_str(), ZIP_RDONLY, &error);
    if (!zip) return false;
    zip_stat_t st;
    bool ok = false;
    if (zip_stat(zip, "assets/AssetList.txt", 0, &st) == 0) {
        if (zip_file_t* file = zip_fopen(zip, "assets/AssetList.txt", 0)) {
            aText.resize(static_cast<size_t>(st.size));
            // A short or failed read counts as failure, so a truncated list is not taken for a
            // whole one.
            ok = zip_fread(file, aText.data(), st.size) == static_cast<zip_int64_t>(st.size);
            zip_fclose(file);
        }
    }
    zip_close(zip);
    return ok;
}

// Script modules (.js) in the script cipher's form; `aError` names the file that failed.
bool EncipherScripts(std::map<std::string, Bytes>& aFiles, std::string& aError) {
    for (auto& [path, bytes] : aFiles) {
        // The length test comes first because size() - 3 would wrap around for a shorter path. The
        // comparison is case-sensitive, and files with other endings keep their bytes.
        if (path.size() < 3 || path.compare(path.size() - 3, 3, ".js") != 0) continue;
        int32_t length = 0;
        const uint8_t* coded =
            Encrypt_Coding(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()), &length);
        if (!coded) {
            aError = path + ": the script cipher failed";
            return false;
        }
        // The result is copied into `bytes` before Encrypt_SafeClear runs, and `coded` is not read
        // after it. The copy may differ in length from the script, so the size comes from
        // `length`.
        bytes.assign(reinterpret_cast<const char*>(coded), static_cast<size_t>(length));
        Encrypt_SafeClear();
    }
    return true;
}

// One bundle as Pack builds it up in stages: first the files, then keys and deps from the checks,
// then zip, and last fileName, which needs the finished zip.
struct Bundle {
    std::string name;                        // folder name under bundles/
    std::map<std::string, Bytes> files;      // path in the bundle -> bytes
    std::map<std::string, std::string> src;  // path in the bundle -> content path for messages
    // Results of AssetKeyOf; there can be fewer keys than files, since the parts of one asset
    // share a key.
    std::set<std::string> keys;
    // Direct dependencies only, never the bundle itself; Pack follows them further when it fills
    // the asset list.
    std::set<std::string> deps;  // folder names
    std::string fileName;        // hashed
    // The enciphered zip once Pack is done with it: the very bytes that fileName's hash covers and
    // that are written out.
    Bytes zip;
};

}  // namespace

// Fixed at compile time by QV_STOCK_RESOURCES. A build without it returns an empty path, which
// Pack takes as no stock folder.
std::string StockResources() {
#ifdef QV_STOCK_RESOURCES
    return QV_STOCK_RESOURCES;
#else
    return {};
#endif
}

// Problems are gathered per stage, so one run can report many of them; each stage starts only if
// the earlier ones found none. Ordered maps are used throughout, which keeps the output order the
// same from run to run.
PackResult Pack(const PackOptions& aOptions) {
    PackResult result;
    auto& errors = result.errors;
    // "1.2.3" passes; "1.2", "v1.2.3" and "1.2.3-beta" do not.
    static const std::regex version("^[0-9]+\\.[0-9]+\\.[0-9]+$");
    if (!std::regex_match(aOptions.version, version)) {
        errors.push_back("--version " + aOptions.version + ": not three numbers X.Y.Z");
        return result;
    }
    if (!fs::is_directory(aOptions.content)) {
        errors.push_back(aOptions.content + ": no such content folder");
        return result;
    }

    // The content's files over the stock ones.
    std::map<std::string, fs::path> files;
    if (!aOptions.stock.empty()) files = FilesUnder(aOptions.stock);
    // Assignment replaces a stock entry of the same path. The overlay works file by file, so a
    // bundle present in both folders keeps those stock files that the content does not replace.
    for (auto& [rel, path] : FilesUnder(aOptions.content)) files[rel] = path;

    std::map<std::string, Bundle> bundles;
    std::map<std::string, std::map<std::string, fs::path>> resources;  // type -> name -> path
    for (auto& [rel, path] : files) {
        std::vector<std::string> parts;
        for (size_t start = 0;;) {
            size_t slash = rel.find('/', start);
            // On the last part `slash` is npos and the count is huge, which substr cuts off at the
            // end of the string. "res/font/a.ttf" gives "res", "font" and "a.ttf".
            parts.push_back(rel.substr(start, slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        if (parts[0] == "bundles" && parts.size() >= 3) {
            // A bundle comes into being with its first file, so no bundle is ever empty.
            auto& bundle = bundles[parts[1]];
            bundle.name = parts[1];
            // The 2 stands for the two slashes: for "bundles/ui/icons/a.png" the cut is at 7 + 2 +
            // 2 = 11, leaving "icons/a.png".
            std::string inBundle = rel.substr(parts[0].size() + parts[1].size() + 2);
            bundle.files[inBundle] = ReadAll(path);
            bundle.src[inBundle] = rel;
        } else if (parts[0] == "res" && parts.size() == 3) {
            resources[parts[1]][parts[2]] = path;
        } else if (parts[0] == "res" || parts[0] == "bundles") {
            errors.push_back(rel + ": expected bundles/<name>/<asset> or res/<type>/<file>");
        }
    }

    // Asset keys: unique across bundles, file names unique within a bundle.
    std::map<std::string, std::string> bundleOfKey;
    for (auto& [name, bundle] : bundles) {
        if (!AssetListParser::IsPlainName(name)) errors.push_back("bundles/" + name + ": not a usable bundle name");
        std::map<std::string, std::string> byFileName;
        for (auto& [path, bytes] : bundle.files) {
            std::string key = AssetKeyOf(path);
            // Later parts of an asset that was already counted are not clashes; without this skip
            // a folder asset would collide with itself below.
            if (!bundle.keys.insert(key).second) continue;
            // "a/x.png" and "b/x.png" have different keys but the same file name, so they cannot
            // share a bundle.
            auto [other, added] = byFileName.emplace(FileName(key), key);
            if (!added)
                errors.push_back("bundles/" + name + "/" + key + ": shares its file name with bundles/" + name + "/" +
                                 other->second + " in one bundle");
            // The first bundle in name order owns the key; a later one that holds it gets the
            // error.
            auto [owner, fresh] = bundleOfKey.emplace(key, name);
            if (!fresh)
                errors.push_back("bundles/" + name + "/" + key + ": the asset key is also in bundles/" + owner->second);
        }
    }

    // Dependencies: the other bundles whose assets a JSON asset names.
    for (auto& [name, bundle] : bundles) {
        for (auto& [path, bytes] : bundle.files) {
            if (!IsJsonAsset(path)) continue;
            nlohmann::json document;
            try {
                document = nlohmann::json::parse(bytes);
            } catch (const std::exception& e) {
                errors.push_back(bundle.src[path] + ": not valid JSON: " + e.what());
                // Goes on to the next file so that every broken document is reported in one run.
                continue;
            }
            std::set<std::string> strings;
            // Any string value that equals a key exactly makes a dependency, whichever member
            // holds it. If bundle "hud" has a scene naming "fx/spark.prefab" and bundle "effects"
            // holds that key, "hud" depends on "effects".
            CollectStrings(document, strings);
            for (auto& text : strings)
                if (auto it = bundleOfKey.find(text); it != bundleOfKey.end() && it->second != name)
                    bundle.deps.insert(it->second);
        }
    }

    std::set<std::string> resourceNames;
    for (auto& [type, names] : resources) {
        // "Bundle" is refused because bundles are written to a folder of that name beside the
        // resource types.
        if (!AssetListParser::IsPlainName(type) || type == "Bundle")
            errors.push_back("res/" + type + ": not a usable resource type");
        for (auto& [file, path] : names) {
            // The hash goes before the last dot, so there must be a name in front of it: "a.b.txt"
            // is fine, while "readme" and ".cfg" are errors.
            auto dot = file.rfind('.');
            if (dot == std::string::npos || dot == 0)
                errors.push_back("res/" + type + "/" + file + ": a resource file needs an extension");
        }
    }
    if (!errors.empty()) return result;

    BundleFileMap bundleMap;
    std::map<std::string, std::string> fileNameOf;
    for (auto& [name, bundle] : bundles) {
        std::string error;
        // Scripts are enciphered in place before zipping, so the zip and its hash cover the
        // enciphered form.
        if (aOptions.encipherScripts && !EncipherScripts(bundle.files, error)) {
            errors.push_back("bundles/" + name + "/" + error);
            continue;
        }
        if (!MakeZip(bundle.files, bundle.zip, error)) {
            errors.push_back("bundles/" + name + ": " + error);
            continue;
        }
        // Bundles are enciphered whole; the host's file system deciphers any range it reads.
        BasicEncrypt(reinterpret_cast<uint8_t*>(bundle.zip.data()), static_cast<int32_t>(bundle.zip.size()), 0);
        // Hashed after enciphering, so the name matches the bytes on disk. A bundle "ui" becomes
        // "ui.", 16 hex digits and ".bundle".
        bundle.fileName = name + "." + NameHash(bundle.zip) + ".bundle";
        fileNameOf[name] = bundle.fileName;
    }
    if (!errors.empty()) return result;
    // A separate loop, because a bundle may depend on one that sorts after it, and every hashed
    // name must exist before any can be listed.
    for (auto& [name, bundle] : bundles) {
        // A request loads its asset's bundle and that bundle's listed dependencies: list them all.
        std::set<std::string> closure;
        std::vector<std::string> todo(bundle.deps.begin(), bundle.deps.end());
        while (!todo.empty()) {
            std::string next = todo.back();
            todo.pop_back();
            // Skipping the bundle itself and those already seen ends cycles. With a needing b, b
            // needing c and c needing a, the walk for a collects b and c, then meets a and stops.
            if (next == name || !closure.insert(next).second) continue;
            for (auto& dep : bundles[next].deps) todo.push_back(dep);
        }
        BundleFileInfo info;
        info.size = static_cast<int64_t>(bundle.zip.size());
        info.hash = AssetListParser::ParseHashInFileName(bundle.fileName);
        for (auto& dep : closure) info.DepBundles.push_back(fileNameOf[dep]);
        std::vector<std::string> keys(bundle.keys.begin(), bundle.keys.end());
        // The common folder of the asset paths, when they have one and there is more than one.
        std::string root;
        if (keys.size() > 1) {
            // Starts from the folder of the first key and drops trailing folders until every key
            // lies under it. "ui/a/x.png" and "ui/b/y.png" start at "ui/a" and end at "ui".
            // Comparing with the "/" included keeps "ui/ab/z.png" from passing as a file under
            // "ui/a".
            root = keys.front().substr(0, keys.front().rfind('/') == std::string::npos ? 0 : keys.front().rfind('/'));
            for (auto& key : keys)
                while (!root.empty() && key.compare(0, root.size() + 1, root + "/") != 0)
                    root = root.substr(0, root.rfind('/') == std::string::npos ? 0 : root.rfind('/'));
        }
        info.AssetPathRoot = root;
        // The extra 1 drops the slash after the root: under "ui", "ui/a/x.png" is listed as
        // "a/x.png".
        for (auto& key : keys) info.AssetSubPathArr.push_back(root.empty() ? key : key.substr(root.size() + 1));
        bundleMap.emplace(bundle.fileName, std::move(info));
    }

    ResFileMap resMap;
    std::map<std::string, Bytes> resBytes;  // "type/hashed" -> bytes
    for (auto& [type, names] : resources) {
        auto& inner = resMap[type];
        for (auto& [file, path] : names) {
            Bytes bytes = ReadAll(path);
            auto dot = file.rfind('.');
            // "logo.png" becomes "logo.", 16 hex digits and ".png". Resources are neither zipped
            // nor enciphered, so this is the hash of the file as it stands.
            std::string hashed = file.substr(0, dot) + "." + NameHash(bytes) + file.substr(dot);
            ResFileInfo info;
            info.size = static_cast<int64_t>(bytes.size());
            info.hash = AssetListParser::ParseHashInFileName(hashed);
            inner.emplace(hashed, info);
            // The key doubles as the output path. The bytes are moved away only now, after their
            // size and hash have been taken.
            resBytes[type + "/" + hashed] = std::move(bytes);
        }
    }

    // With a base only what it lacks is written; names carry their content's hash.
    std::set<std::string> inBase;
    if (!aOptions.base.empty()) {
        std::string text;
        auto baseList = std::make_shared<AssetList>();
        // Each step needs the one before it. Nothing has been written yet at this point, so an
        // unreadable base leaves the output folder untouched.
        if (!ReadBaseList(aOptions.base, text) || !baseList->Init(text) || !baseList->Load()) {
            errors.push_back(aOptions.base + ": no readable AssetList.txt in the base package");
            return result;
        }
        // The names get the same "type/file" form as the output paths. A file whose content
        // changed has a new hash, is not found here and is written.
        for (auto& [name, info] : baseList->BundleFileMapRef()) inBase.insert("Bundle/" + name);
        for (auto& [type, names] : baseList->ResFileMapRef())
            for (auto& [name, info] : names) inBase.insert(type + "/" + name);
    }

    fs::path out(aOptions.out);
    std::error_code ec;
    fs::create_directories(out, ec);
    auto write = [&](const std::string& aRel, const Bytes& aBytes) {
        // Uses the overload that does not throw; a folder that could not be made shows up as the
        // failed stream below.
        fs::create_directories((out / aRel).parent_path(), ec);
        std::ofstream file(out / aRel, std::ios::binary | std::ios::trunc);
        file.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
        if (!file) errors.push_back((out / aRel).string() + ": cannot be written");
        result.written.push_back(aRel);
    };
    for (auto& [name, bundle] : bundles)
        if (!inBase.count("Bundle/" + bundle.fileName)) write("Bundle/" + bundle.fileName, bundle.zip);
    for (auto& [rel, bytes] : resBytes)
        if (!inBase.count(rel)) write(rel, bytes);
    ExtraInfoMap extras;
    // The list describes the whole package, including the files that were skipped because the base
    // has them.
    write("AssetList.txt", AssetListParser::Serialize(aOptions.version, bundleMap, resMap, extras));
    result.ok = errors.empty();
    return result;
}

}  // namespace Quorvalin::Pack
