// The shape shared by the small settings dialogs (proxy, log buffer): showing the dialog,
// "Clear" and "Cancel" load the stored values again ("Clear" therefore restores them), "Cancel"
// then closes, and "Save" applies and stores what the fields hold.
#pragma once

namespace vp {

class SettingsDialog {
public:
    virtual ~SettingsDialog() = default;

    // Set when the dialog is to close.
    bool Done = false;

    void FormShow() { Reload(); }
    void bClearClick() { Reload(); }
    void bCancelClick() {
        Reload();
        Done = true;
    }
    virtual void bSaveClick() = 0;

protected:
    virtual void Reload() = 0;
};

} // namespace vp
