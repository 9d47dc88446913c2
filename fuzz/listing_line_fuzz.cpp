// SPDX-License-Identifier: GPL-3.0-or-later
// The user list's reading of "dir *.pts > FileList.Txt". Any listing file reads
// line by line to its end, and a line taken names a ".PTS" file from the name
// columns and keeps at most 17 characters of date and time. And for history
// files of any listable name and size in a folder, the listing the command
// writes there takes exactly the files that are not empty, each by a name
// that opens it.
#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>
#include <set>

#include "console/text.h"
#include "fuzz/fuzz_support.h"
#include "users/listing_line.h"

namespace tarvelin {
namespace {

constexpr const char* kListing = "FileList.Txt";
std::filesystem::path scratchRoot;

void Prepare() {
    static bool ready = [] {
        AttachFuzzMachine();
        scratchRoot = MakeScratchRoot("listing");
        RecordErrorsAndResume();
        return true;
    }();
    (void)ready;
    lastError = 0;
    std::filesystem::current_path(scratchRoot);
    std::filesystem::remove_all(scratchRoot / "run");
    std::filesystem::create_directory(scratchRoot / "run");
    std::filesystem::current_path(scratchRoot / "run");
}

// Every line of the listing file as the user list reads it, through ReadListingLine.
std::vector<UserListEntry> ReadListing(size_t fileSize) {
    std::vector<UserListEntry> taken;
    OpenFile(kListing, FileMode::Input, 1);
    FUZZ_REQUIRE(lastError == 0);
    size_t reads = 0;
    while (!EndOfFile(1)) {
        FUZZ_REQUIRE(reads <= fileSize);
        ++reads;
        const std::string line = ReadField(1, FieldKind::Text).text;
        UserListEntry entry;
        if (!ReadListingLine(line, entry)) continue;
        FUZZ_REQUIRE(line.compare(9, 3, "PTS") == 0);
        const std::string& name = entry.historyFileName;
        FUZZ_REQUIRE(name.size() > 4 && name.size() <= 16 && name.ends_with(".PTS"));
        FUZZ_REQUIRE(line.starts_with(name.substr(0, name.size() - 4)));
        FUZZ_REQUIRE(name.find(' ') == std::string::npos);
        FUZZ_REQUIRE(entry.dateTime.size() <= 17);
        taken.push_back(entry);
    }
    CloseFile(1);
    return taken;
}

void ReadAnyListing(FuzzedDataProvider& in) {
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    std::ofstream(kListing, std::ios::binary | std::ios::trunc) << bytes;
    ReadListing(bytes.size());
}

// A name "dir" lists: one to eight name characters, an extension PTS of any case.
std::string AnyListableName(FuzzedDataProvider& in) {
    static constexpr std::string_view kCharacters = "ABCXYZabcxyz0189!#$%&'()-@^_`{}~";
    std::string base(in.ConsumeIntegralInRange<size_t>(1, 8), 'A');
    for (char& c : base) c = kCharacters[in.ConsumeIntegralInRange<size_t>(0, kCharacters.size() - 1)];
    static constexpr const char* kExtensions[] = {".PTS", ".pts", ".Pts"};
    return base + kExtensions[in.ConsumeIntegralInRange(0, 2)];
}

void ListHistoryFiles(FuzzedDataProvider& in) {
    std::set<std::string> nonEmpty;  // upper-cased
    std::set<std::string> present;
    const int count = in.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < count; ++i) {
        const std::string name = AnyListableName(in);
        if (!present.insert(UpperCase(name)).second) continue;  // one file per name, whatever its case
        const size_t size = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange<size_t>(1, 300);
        std::ofstream(name, std::ios::binary) << std::string(size, 'x');
        if (size > 0) nonEmpty.insert(UpperCase(name));
    }
    RunCommand("dir *.pts > FileList.Txt");
    FUZZ_REQUIRE(lastError == 0);
    std::set<std::string> listed;
    for (const UserListEntry& entry : ReadListing(std::filesystem::file_size(kListing))) {
        FUZZ_REQUIRE(listed.insert(UpperCase(entry.historyFileName)).second);
        OpenFile(entry.historyFileName, FileMode::Input, 2);
        FUZZ_REQUIRE(lastError == 0);
        CloseFile(2);
    }
    FUZZ_REQUIRE(listed == nonEmpty);
}

}  // namespace
}  // namespace tarvelin

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    Prepare();
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        ReadAnyListing(in);
    } else {
        ListHistoryFiles(in);
    }
    return 0;
}
