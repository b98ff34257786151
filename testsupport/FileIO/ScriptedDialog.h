#pragma once
// A file dialog that answers from a script: each Run takes the next answer
// (a result code and a path), each Confirm the next yes/no, each Forms the
// next form answer (a result code and the fields as the dialog program
// writes them, "A3|Landscape"); every request, question and form is kept.
// Without an answer left, each is cancelled. Installed for its lifetime.
//
// As the desktop's dialog program: 23 is a dialog with no program to show
// it, its alert (the one naming what to install) shown; any other answer
// comes from a program that stood over the window a while, so the modal
// pump runs (when the platform set one) and then the dialog-end hook.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "FileIO/FileDialogBackend.h"
#include "FileIO/Spawn.h"
#include "FileIO/gCFileDlg.h"

class CScriptedDialog : public CFileDialogBackend {
public:
    CScriptedDialog() { gCFileDlg::SetBackend(this); }
    ~CScriptedDialog() override { gCFileDlg::SetBackend(nullptr); }

    error Run(const sRequest& request, std::string& path) override {
        requests.push_back(request);
        const auto [code, chosen] = Next(answers, std::pair<error, std::string>{eHandled, ""});
        if (code == eCreateFailed) {
            return CSystemFileDialog::NoDialogProgram();
        }
        Shown();
        if (code == eNoError) {
            path = chosen;
        }
        return code;
    }

    error Confirm(const std::string& question) override {
        questions.push_back(question);
        const error answer = Next(confirmations, eHandled);
        if (answer == eCreateFailed) {
            return CSystemFileDialog::NoDialogProgram();
        }
        Shown();
        return answer;
    }

    error Forms(const sForm& form, std::vector<std::string>& fields) override {
        forms.push_back(form);
        const auto [code, text] = Next(formAnswers, std::pair<error, std::string>{eHandled, ""});
        if (code == eCreateFailed) {
            return CSystemFileDialog::NoFormsProgram();
        }
        Shown();
        if (code == eNoError) {
            fields = FormFields(text, form.combos.size());
        }
        return code;
    }

    std::deque<std::pair<error, std::string>> answers;
    std::deque<error> confirmations;
    std::deque<std::pair<error, std::string>> formAnswers;
    std::vector<sRequest> requests;
    std::vector<std::string> questions;
    std::vector<sForm> forms;

private:
    template <typename T> static T Next(std::deque<T>& script, T cancelled) {
        if (script.empty()) {
            return cancelled;
        }
        T next = std::move(script.front());
        script.pop_front();
        return next;
    }
    // The program's time over the window: it keeps repainting meanwhile
    // and takes the keyboard back after.
    static void Shown() {
        if (gCFileDlg::ModalPumpFn pump = gCFileDlg::ModalPump()) {
            pump();
            gDialogEnded();
        }
    }
};
