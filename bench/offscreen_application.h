#pragma once
// The application object that the texts, fonts and printers of a benchmark
// need: made once, on the offscreen platform.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace zelk::bench {

// App: QGuiApplication for painting, QApplication where widgets or printers
// are used (the caller includes its header).
template <class App = QGuiApplication>
void StartOffscreenApplication(const char* programName) {
    static App* application = [programName] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static std::string name = programName;
        static char* argv[] = {name.data(), nullptr};
        return new App(argc, argv);
    }();
    benchmark::DoNotOptimize(application);
}

}  // namespace zelk::bench
