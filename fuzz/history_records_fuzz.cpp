// SPDX-License-Identifier: GPL-3.0-or-later
// The history file read back. Any file reads to its end (each record takes at
// least a byte) and the reader closes its channel; and the line of a finished
// drill, followed by any bytes, reads back first and as it was written.
#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>

#include "fuzz/fuzz_support.h"
#include "results/results.h"

namespace tarvelin {
namespace {

constexpr const char* kFile = "USR12345.PTS";
// The static initialiser runs once per process, so every input shares one machine and one scratch
// folder; the lines after it run for each input.
void Prepare() {
    static bool ready = [] {
        AttachFuzzMachine();
        std::filesystem::current_path(MakeScratchRoot("history"));
        return true;
    }();
    (void)ready;
    // `lastError` outlives a run, so an error left by an earlier input would fail the checks of
    // this one.
    lastError = 0;
    RecordErrorsAndResume();
}

std::vector<HistoryRecord> ReadBack(SessionState& session, bool& whole) {
    std::vector<HistoryRecord> records;
    // The number of the next free channel is compared before and after the read: a channel the
    // reader left open would no longer be the free one.
    const int freeBefore = FreeChannel();
    whole = ReadHistoryRecords(session, kFile, [&](const HistoryRecord& record) { records.push_back(record); });
    // Its own handler is gone: with none, an error here would end the process, so put one back first.
    RecordErrorsAndResume();
    FUZZ_REQUIRE(FreeChannel() == freeBefore);
    FUZZ_REQUIRE(lastError == 0);
    return records;
}

void ReadAnyFile(FuzzedDataProvider& in) {
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    std::ofstream(kFile, std::ios::binary | std::ios::trunc) << bytes;
    SessionState session;
    bool whole = false;
    const std::vector<HistoryRecord> records = ReadBack(session, whole);
    // Holds for the empty file too: no bytes, no records.
    FUZZ_REQUIRE(records.size() <= bytes.size());
    for (const HistoryRecord& record : records) {
        FUZZ_REQUIRE(record.userName.size() <= 255 && record.date.size() <= 255 && record.time.size() <= 255);
    }
    // The reader leaves the name of the last record it read in the session.
    if (!records.empty()) FUZZ_REQUIRE(session.userName == records.back().userName);
}

// A user name the name field can give: printable, no quote or comma.
std::string AnyUserName(FuzzedDataProvider& in) {
    // The length stays within 30 because characters are replaced, not removed: `a,b` becomes
    // `aQb`. Only an empty name changes length, to "A".
    std::string name = in.ConsumeRandomLengthString(30);
    for (char& c : name) {
        if (c < ' ' || c > '~' || c == '"' || c == ',') c = 'Q';
    }
    return name.empty() ? "A" : name;
}

void WrittenThenAnyBytes(FuzzedDataProvider& in) {
    std::filesystem::remove(kFile);
    CreateHistoryFile(kFile);
    SessionState session;
    session.historyFileName = kFile;
    std::vector<HistoryRecord> written(in.ConsumeIntegralInRange(1, 6));
    for (HistoryRecord& record : written) {
        session.userName = AnyUserName(in);
        session.settings.words = in.ConsumeIntegralInRange<int16_t>(1, 100);
        session.settings.choices = in.ConsumeIntegralInRange<int16_t>(2, 10);
        session.settings.readingSpeedWpm = in.ConsumeIntegralInRange<int16_t>(13, 584);
        session.perfectScore = in.ConsumeIntegralInRange<int32_t>(0, 200000);
        DrillProgress progress;
        progress.score = in.ConsumeIntegral<int16_t>();
        AppendHistoryLine(FinishedDrill(session, progress));
        record = {session.userName,
                  session.dateText,
                  session.timeText,
                  double(session.settings.words),
                  double(session.settings.choices),
                  double(session.settings.readingSpeedWpm),
                  double(session.perfectScore),
                  double(progress.score)};
    }
    FUZZ_REQUIRE(lastError == 0);
    const std::string tail = in.ConsumeRemainingBytesAsString();
    std::ofstream(kFile, std::ios::binary | std::ios::app) << tail;

    SessionState reader;
    bool whole = false;
    const std::vector<HistoryRecord> records = ReadBack(reader, whole);
    FUZZ_REQUIRE(records.size() >= written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        const HistoryRecord& got = records[i];
        const HistoryRecord& want = written[i];
        FUZZ_REQUIRE(got.userName == want.userName && got.date == want.date && got.time == want.time);
        FUZZ_REQUIRE(got.words == want.words && got.choices == want.choices);
        FUZZ_REQUIRE(got.readingSpeedWpm == want.readingSpeedWpm && got.perfectScore == want.perfectScore);
        FUZZ_REQUIRE(got.score == want.score);
    }
    if (tail.empty()) FUZZ_REQUIRE(whole && records.size() == written.size());
}

}  // namespace
}  // namespace tarvelin

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    Prepare();
    FuzzedDataProvider in(data, size);
    // FuzzedDataProvider takes numbers from the end of the input: an odd last byte chooses
    // ReadAnyFile, and the bytes before it become the file unchanged. An empty input gives false,
    // and so one written record with the smallest values.
    if (in.ConsumeBool()) {
        ReadAnyFile(in);
    } else {
        WrittenThenAnyBytes(in);
    }
    return 0;
}
