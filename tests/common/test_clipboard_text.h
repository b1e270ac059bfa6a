#pragma once
#include <QClipboard>
#include <QGuiApplication>
#include <QString>

// Puts text on the clipboard for one test and the clipboard's text back afterwards.
class test_clipboard_text_t
{
public:
    explicit test_clipboard_text_t(const QString &text) : m_old(QGuiApplication::clipboard()->text())
    {
        QGuiApplication::clipboard()->setText(text);
    }
    ~test_clipboard_text_t() { QGuiApplication::clipboard()->setText(m_old); }
    test_clipboard_text_t(const test_clipboard_text_t &) = delete;
    test_clipboard_text_t &operator=(const test_clipboard_text_t &) = delete;

private:
    QString m_old;
};
