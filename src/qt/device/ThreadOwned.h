#pragma once

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace orvex {

/// An object of type T per thread, for the font objects a thread keeps: Qt's
/// font engines belong to the thread that made them. A thread's object goes
/// with the thread, except the one of the application's thread, which is
/// never destroyed: Qt's font objects must not go after the application
/// object, which the commands destroy before the process ends.
template <class T>
T& ThreadOwned()
{
    thread_local std::unique_ptr<T> owned;
    thread_local T* object = nullptr;
    if (!object) {
        const QCoreApplication* application = QCoreApplication::instance();
        if (!application || QThread::currentThread() == application->thread()) {
            object = new T;
        } else {
            owned = std::make_unique<T>();
            object = owned.get();
        }
    }
    return *object;
}

} // namespace orvex
