/*
 * Puts the client into a known state, drives the chat box through real key events and reads back
 * what it queued. SetUp resets the globals, writes the phrase file, builds the table and seats the
 * players; tests may call it again in mid-test for a fresh start. Keys and portrait clicks go to
 * the one shared MainForm, whose handlers fill the send queue and the Talk log. sent() and log()
 * read these, but only sent() empties what it reads.
 */
#pragma once
// A logged-in, seated table window with the chat controls connected, a phrase file, and readers for the
// chat frames the client queues.
#include "chat/ChatState.h"
#include "chat/SideWindows.h"
#include "dispatch/UserDetail.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Profile.h"
#include "support/ClientState.h"
#include "support/FrameBuilder.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <gtest/gtest.h>
#include <vector>

// Seat bits of the relative seats with the local player on seat bit 1.
constexpr uint8_t kBit[4] = {1, 8, 4, 2};

// The members are public so that helpers and lambdas outside the class, such as the key sequences
// of a test table, can call them.
class ChatFixture : public ::testing::Test {
  public:
    void SetUp() override {
        ClientState::Reset();
        folder = ClientState::FreshProgramFolder();
        const QString ini = folder + QStringLiteral("/chat.ini");
        Profile::WriteString(QStringLiteral("Phrase1"), QStringLiteral("num"), QStringLiteral("3"), ini);
        Profile::WriteString(QStringLiteral("Phrase1"), QStringLiteral("1"), QStringLiteral("你好"), ini);
        // The section announces three phrases but has no entry 2, so the file contains a gap.
        Profile::WriteString(QStringLiteral("Phrase1"), QStringLiteral("3"), QStringLiteral("快点"), ini);
        Profile::WriteString(QStringLiteral("Phrase2"), QStringLiteral("num"), QStringLiteral("2"), ini);
        Profile::WriteString(QStringLiteral("Phrase2"), QStringLiteral("1"), QStringLiteral("好牌"), ini);
        Profile::WriteString(QStringLiteral("Phrase2"), QStringLiteral("2"), QStringLiteral("再来"), ini);
        MainForm& f = form();
        f.FitWindow(1280, 1024);
        NewGame::CreateDeskControls();
        f.ConnectChatInput();
        f.show();
        // The last nickname is empty, which makes relative seat 3 the empty seat that tests click
        // in vain.
        const char* nicks[4] = {"老王", "小李", "阿珍", ""};
        for (int i = 0; i < 4; ++i) {
            custom[i].seat = kBit[i];
            custom[i].name = QStringLiteral("player%1").arg(i + 1);
            Detail[i].username = QString::fromUtf8(nicks[i]);
        }
        // These flags are on at -1 and off at 0.
        LoggedIn = -1;
        ChatMaySend = -1;
    }
    MainForm& form() { return MainForm::instance(); }

    // The chat frames queued since the last call.
    std::vector<Frame> sent() {
        std::vector<Frame> out;
        Frame f;
        // Taking a frame removes it from the queue, so a second call returns only what was queued
        // in between.
        while (TakeSendFrame(f))
            out.push_back(f);
        return out;
    }
    // The text field takes 200 bytes from offset 16; the sender's name starts behind it at 217.
    static QString text(const Frame& f) { return FrameBuilder::Text(f, 16, 200); }
    static QString name(const Frame& f) { return FrameBuilder::Text(f, 217, 43); }

    // Keys as the player types them into the chat box.
    void key(int k, const QString& t = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, t);
        // sendEvent delivers at once, so the box has handled the key when this returns.
        QApplication::sendEvent(form().Chat, &press);
    }
    void type(const QString& s) {
        // One key press per character, so checks made on each key run as they do in real typing.
        for (QChar c : s)
            key(0, QString(c));
    }
    void enter() { key(Qt::Key_Return); }
    void backspace() { key(Qt::Key_Backspace); }
    void click(int seat) {
        // Takes the relative seat, 0 being the player's own portrait.
        int16_t i = static_cast<int16_t>(seat);
        form().Tou_Click(i);
    }
    QStringList log() {
        QStringList out;
        QListWidget* l = Talk::instance().Text1;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    QString folder;
};
