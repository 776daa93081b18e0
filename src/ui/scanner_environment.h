#pragma once
// What every scanner window works with: the open systems, the settings store, the
// message boxes, where ports come from, the serial settings and the system quick-key
// status of the application.
#include "core/interfaces.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "scanner/serial_settings.h"
#include "settings_editor/quick_keys.h"
#include "ui/scanner_ports.h"

namespace kyn::ui {

struct ScannerEnvironment {
    Workspace& ws;
    SettingsStore& settings;
    Prompter& prompter;
    const ScannerPorts& ports;
    scanner::SerialSettings serial;
    SystemQuickKeyStatus& quick_key_status;

    /// The link's times: the cautious choice and the `readtimeout` setting.
    scanner::LinkTiming timing() const
    {
        return scanner::link_timing(serial, read_setting(settings, "readtimeout", "6"));
    }
};

} // namespace kyn::ui
