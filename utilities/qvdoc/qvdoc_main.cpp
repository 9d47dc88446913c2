// SPDX-License-Identifier: GPL-3.0-or-later
// qv-doc.exe, the viewer of the user's guide.
#include <filesystem>
#include <system_error>

#include "console/console.h"
#include "utilities/qvdoc/document.h"
#include "utilities/qvdoc/document_viewer.h"

// Looks for the guide from the folder of the running executable, loads it and shows it; when the
// /proc link cannot be read, the search starts from an empty folder name instead of throwing.
int main(int argc, char** argv) {
    return tarvelin::RunConsoleProgram(argc, argv, [] {
        std::error_code error;
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        std::string programFolder = error ? std::string() : self.parent_path().string();
        tarvelin::ViewDocument(tarvelin::LoadDocument(tarvelin::FindDocument(programFolder)));
    });
}
