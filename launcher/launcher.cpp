// The launcher: folder, renames, the first builder, and the screen for a
// missing builder.
#include "launcher/launcher.h"

#include <string_view>

#include "console/console.h"

namespace tarvelin {
namespace {

struct ProgramName {
    std::string_view hidden;
    std::string_view working;
};

// In this order; the drill program's end undoes them.
constexpr ProgramName kProgramNames[] = {
    {"qv-rwrds.{e}", "lexbld_9.exe"},
    {"qv-bldbl.{e}", "lexbld10.exe"},
    {"qv-exec.{e}", "tarvelin.exe"},
    {"qv-flash.{e}", "scores\\fla.exe"},
};

}  // namespace

void RunLauncher() {
    ClearWindowAndBottomRow();
    // An existing scores folder, a file that already has its working name: skipped.
    OnError([](int) { return ResumeNext(); });
    MakeFolder("scores");
    for (const ProgramName& name : kProgramNames) RenameFile(name.hidden, name.working);
    RunProgram("lexbld_9.exe");

    // Whatever was missing, the screen names the first builder's hidden name.
    ClearWindowAndBottomRow();
    Locate(10, 10);
    PrintLine("This file is missing.");
    Locate(11, 10);
    PrintLine("   QV-Rwrds.{E}");
    Locate(12, 10);
    PrintLine("You should probably re-install Tarvelin.");
    EndProgram();
}

}  // namespace tarvelin
