// The relay and the relay socket on loopback: tickets, pairing by name, forwarding between paired slots
// only, and a broken message.
#include "VideoFixture.h"

#include <QTcpSocket>

namespace {

struct Client {
    RelaySocket sock;
    std::vector<QByteArray> frames;
    int lastLogin = -1;
    Client(quint16 port, const QString& name, const QByteArray& ticket) {
        sock.RelayHost = QStringLiteral("127.0.0.1");
        sock.RelayPort = port;
        sock.Ticket = ticket;
        sock.onLoginState = [this](int16_t s) { lastLogin = s; };
        sock.onDataArrival = [this](int16_t, const QByteArray& d) { frames.push_back(d); };
        sock.Login(name);
    }
};

class RelayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(relay.Listen(QHostAddress::LocalHost, 0, nullptr));
        relay.AddTicket("ann", "t-ann");
        relay.AddTicket("bob", "t-bob");
        relay.AddTicket("cid", "t-cid");
    }
    Relay relay;
};

TEST_F(RelayTest, LoginsWithoutTheirOwnTicketAreRefused) {
    const struct {
        const char* name;
        const char* ticket;
        int state;
    } cases[] = {
        {"ann", "t-ann", 2}, {"ann", "t-bob", 3}, {"ann", "", 3}, {"eve", "t-ann", 3}, {"ANN", "t-ann", 3}};
    for (const auto& c : cases) {
        Client cl(relay.port(), QString::fromLatin1(c.name), c.ticket);
        ASSERT_TRUE(WaitUntil([&] { return cl.lastLogin >= 0 && cl.lastLogin != 0; }, 3000)) << c.name;
        EXPECT_EQ(cl.lastLogin, c.state) << c.name << " " << c.ticket;
        EXPECT_EQ(cl.sock.LoggedIn(), c.state == 2);
    }
}

TEST_F(RelayTest, PeersPairByNameExchangeFramesAndDropEachOther) {
    Client ann(relay.port(), "ann", "t-ann"), bob(relay.port(), "bob", "t-bob");
    ASSERT_TRUE(WaitUntil([&] { return ann.sock.LoggedIn() && bob.sock.LoggedIn(); }, 3000));
    // Slots are each side's own numbers: ann's slot 3 meets bob's slot 1.
    ann.sock.RequestUser(3, "bob");
    ASSERT_TRUE(WaitUntil([&] { return ann.sock.UserState(3) == RelayWire::kWaiting; }, 3000));
    EXPECT_EQ(ann.sock.UserID(3), "bob");
    bob.sock.RequestUser(1, "ann");
    ASSERT_TRUE(WaitUntil([&] { return ann.sock.UserState(3) == 15 && bob.sock.UserState(1) == 15; }, 3000));

    const QByteArray a = BmpFrame::TestPattern(320, 240, 1), b = BmpFrame::TestPattern(320, 240, 2);
    ann.sock.SendFrame(3, a);
    bob.sock.SendFrame(1, b);
    ASSERT_TRUE(WaitUntil([&] { return bob.frames.size() == 1 && ann.frames.size() == 1; }, 3000));
    EXPECT_EQ(bob.frames[0], a);
    EXPECT_EQ(ann.frames[0], b);
    EXPECT_EQ(relay.stats().forwarded, 2);

    // bob lets ann go: ann's slot waits again, and her frames reach nobody.
    bob.sock.DropUser(1);
    ASSERT_TRUE(WaitUntil([&] { return ann.sock.UserState(3) == RelayWire::kWaiting; }, 3000));
    ann.sock.SendFrame(3, a); // refused by the socket itself: the slot is not connected
    EXPECT_EQ(bob.sock.UserState(1), 0);
    // A re-login pairs again from the requests both sides still hold.
    bob.sock.RequestUser(2, "ann");
    ASSERT_TRUE(WaitUntil([&] { return ann.sock.UserState(3) == 15 && bob.sock.UserState(2) == 15; }, 3000));
    ann.sock.Logout();
    ASSERT_TRUE(WaitUntil([&] { return bob.sock.UserState(2) == RelayWire::kWaiting; }, 3000));
    EXPECT_EQ(bob.frames.size(), 1u);
}

// A client that speaks the wire by hand: frames to a slot nobody is paired with go nowhere, and a broken
// message closes the link.
TEST_F(RelayTest, FramesToUnboundSlotsAreDroppedAndBrokenMessagesCloseTheLink) {
    Client cid(relay.port(), "cid", "t-cid");
    ASSERT_TRUE(WaitUntil([&] { return cid.sock.LoggedIn(); }, 3000));
    cid.sock.RequestUser(1, "eve");
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, relay.port());
    ASSERT_TRUE(raw.waitForConnected(3000));
    RelayWire::Message m;
    m.type = RelayWire::Frame; // before the login: refused and closed
    m.slot = 1;
    m.data = BmpFrame::TestPattern(16, 16, 0);
    raw.write(RelayWire::Encode(m));
    ASSERT_TRUE(WaitUntil([&] { return raw.state() == QAbstractSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(relay.stats().refused, 1);

    QTcpSocket eve;
    eve.connectToHost(QHostAddress::LocalHost, relay.port());
    ASSERT_TRUE(eve.waitForConnected(3000));
    relay.AddTicket("eve", "t-eve");
    RelayWire::Message login;
    login.type = RelayWire::Login;
    login.name = "eve";
    login.ticket = "t-eve";
    eve.write(RelayWire::Encode(login));
    m.slot = 2; // eve asked for nobody: slot 2 is bound to no one
    eve.write(RelayWire::Encode(m));
    ASSERT_TRUE(WaitUntil([&] { return relay.stats().dropped == 1; }, 3000));
    EXPECT_TRUE(cid.frames.empty());
    // A length beyond any frame is a broken link.
    eve.write(QByteArray::fromHex("ffffff7f01"));
    ASSERT_TRUE(WaitUntil([&] { return eve.state() == QAbstractSocket::UnconnectedState; }, 3000));
    EXPECT_EQ(relay.stats().refused, 2);
}

} // namespace
