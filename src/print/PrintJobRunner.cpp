/*
 * Runs one print or export job at a time on its own QThread, handing the work a progress callback
 * that emits progress and watches a cancel flag, and reports the outcome through
 * finished(completed, error) from that worker thread.
 */
#include "PrintJobRunner.h"

#include "core/QuillError.h"

#include <QThread>

PrintJobRunner::PrintJobRunner(QObject* parent) : QObject(parent) { }

PrintJobRunner::~PrintJobRunner()
{
    // Cancelling and then joining lets the thread's lambda, which uses this object, end before the
    // object is destroyed.
    cancel();
    wait();
    delete m_thread;
}

bool PrintJobRunner::isRunning() const { return m_busy; }

bool PrintJobRunner::start(Work work)
{
    if (isRunning())
        return false;
    // An earlier thread may still be leaving its lambda after clearing m_busy, so it is joined
    // before it is deleted.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_cancel = false;
    m_busy = true;
    m_thread = QThread::create([this, work = std::move(work)] {
        const PrintJob::Progress progress = [this](int page, int pages) {
            if (m_cancel)
                return false;
            emit this->progress(page, pages);
            // The flag is read again after the emit, so a cancel made while progress was handled
            // stops the job at this page.
            return !m_cancel.load();
        };
        bool completed = false;
        QString error;
        try {
            completed = work(progress);
        } catch (const QuillError& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        // Over before the signal, so that a receiver may start the next job at once.
        m_busy = false;
        emit finished(completed, error);
    });
    m_thread->start();
    return true;
}

void PrintJobRunner::wait()
{
    if (m_thread)
        m_thread->wait();
}
