// CSV table files and the value codec: a file read into rows, each row turned into a record of the
// hero table by the config types of row 1 (numbers, texts, "1,2,3" and "[[1,2],[3]]" arrays), with
// row 2 as the default row, as the tools' import does.

#include "FuzzSupport.h"
#include "HostLog.h"
#include "host/config/codec/ConfigUtils.h"
#include "host/config/codec/CsvHelper.h"
#include "host/config/records/Heros.h"
#include "host/core/log/Log.h"
#include "platform/engine/core/EngineLog.h"

using namespace Quorvalin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    Framework::Config::ConfigUtils::SplitAsCsv(Fuzz::Text(aData, aSize));
    Framework::Config::CsvHelper table(Fuzz::WriteInput("Heros.csv", aData, aSize));
    table.Deserialize();
    for (int32_t row = 2; row < table.RowCount(); ++row) table.GetRowData<Game::Config::Heros>(row, 2);
    Fuzz::DropPendingLog();
    return 0;
}
