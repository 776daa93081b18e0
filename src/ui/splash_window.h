#pragma once
// The splash window: black, centred on the screen, with the title and the version. It
// shows from the start of the start-up sequence until a second after the serial
// settings are read.
#include <QWidget>

namespace kyn::ui {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);
    /// Shows the window centred on the primary screen without waiting.
    void show_centred();
};

} // namespace kyn::ui
