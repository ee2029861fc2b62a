#pragma once
// File dialogs answered by the test while this lives: each request is kept
// and answered with `chosenFile` ("" is the nurse cancelling).
#include "ui/FileDialog.h"

#include <vector>

namespace kelvaro::test
{

class ScriptedFileDialog
{
public:
    ScriptedFileDialog()
        : previous_(SetFileDialogHandler([this](const FileRequest& request) {
              requests.push_back(request);
              return chosenFile;
          }))
    {
    }
    ~ScriptedFileDialog() { SetFileDialogHandler(previous_); }
    ScriptedFileDialog(const ScriptedFileDialog&) = delete;
    ScriptedFileDialog& operator=(const ScriptedFileDialog&) = delete;

    QString chosenFile;
    std::vector<FileRequest> requests;

private:
    FileDialogHandler previous_;
};

} // namespace kelvaro::test
