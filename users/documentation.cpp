// The documentation: the outside viewer run from the program folder, on page 1.
#include <filesystem>
#include <system_error>

#include "console/console.h"
#include "users/users.h"

namespace tarvelin {
namespace {

constexpr int kDocumentationPage = 1;

}  // namespace

void ShowDocumentation() {
    SetScreenMode(ScreenMode::Text, kDocumentationPage, kDocumentationPage);
    SetColour(kKeep, 1);
    ClearScreen();
    std::error_code error;
    const std::string scoresFolder = std::filesystem::current_path(error).string();
    ChangeFolder("..");
    RunCommand("qv-doc.exe");
    // Back to the very folder we left, whatever the viewer did.
    ChangeFolder(error ? std::string("scores") : scoresFolder);
    ClearScreen();
}

}  // namespace tarvelin
