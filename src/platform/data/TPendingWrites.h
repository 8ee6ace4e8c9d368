#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

// The controls of a dataset that hold a value the user typed and have not written it into its
// field yet (a spin box, a date, an open grid cell). Asked, each writes its value; a control
// that refuses its value answers false, having told the user why.
class TPendingWrites {
public:
    using TWrite = std::function<bool()>;

    // The control's write, in place of one it had, for as long as the control lives.
    void set(QObject* control, TWrite write);
    void remove(QObject* control);
    // Every control writes; false as soon as one refuses. A write that reaches the dataset again
    // (a control moving the cursor to its row) asks nobody a second time.
    bool writeAll();

private:
    struct TEntry {
        QPointer<QObject> control;
        TWrite write;
    };
    std::vector<TEntry> m_entries;
    bool m_writing = false;
};
