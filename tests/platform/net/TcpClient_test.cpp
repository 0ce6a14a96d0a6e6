/*
 * Runs the TCP client against a real loopback listener within one thread, so each test connects
 * and sends first and lets the server accept afterwards. Create, SetSendTimeout and Connect return
 * an error that is empty on success, which is why calls that must succeed stand in ASSERT_FALSE;
 * Send returns its byte count along with its error. The address parser is checked by itself,
 * without a socket.
 */
#include <gtest/gtest.h>

#include <string>

#include "LoopbackListener.h"
#include "platform/net/TcpClient.h"

using net::IPv4EndPoint;
using net::TcpClient;
using zintar::testing::LoopbackListener;

TEST(IPv4EndPoint, ParsesOnlyNumericDottedQuadsAndValidPorts) {
    struct Case {
        const char* ip;
        int port;
        bool valid;
    };
    // Ports run from 1 to 65535, so 0, -1 and 65536 fail. The short form "127.1", which some
    // system parsers accept, is refused, and blanks around the address are not trimmed.
    const Case cases[] = {
        {"127.0.0.1", 28777, true}, {"0.0.0.0", 1, true},        {"255.255.255.255", 65535, true},
        {"", 28777, false},         {"localhost", 80, false},    {"127.1", 80, false},
        {"256.0.0.1", 80, false},   {"1.2.3.4.5", 80, false},    {" 127.0.0.1", 80, false},
        {"127.0.0.1 ", 80, false},  {"::1", 80, false},          {"127.0.0.1", 0, false},
        {"127.0.0.1", -1, false},   {"127.0.0.1", 65536, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ip) + ":" + std::to_string(c.port));
        EXPECT_EQ(IPv4EndPoint::Parse(c.ip, c.port).has_value(), c.valid);
    }
    auto ep = IPv4EndPoint::Parse("10.20.30.40", 8080);
    ASSERT_TRUE(ep);
    // The first octet is the highest byte: 10, 20, 30, 40 are 0a, 14, 1e, 28 in hexadecimal.
    EXPECT_EQ(ep->address, 0x0a141e28u);
    EXPECT_EQ(ep->ToString(), "10.20.30.40:8080");
}

TEST(TcpClient, ConnectsAndDeliversBytesInOrder) {
    LoopbackListener server;
    TcpClient client;
    ASSERT_FALSE(client.Create());
    ASSERT_FALSE(client.SetSendTimeout(1000));
    EXPECT_TRUE(client.IsOpen());
    EXPECT_FALSE(client.IsConnected());
    ASSERT_FALSE(client.Connect(*IPv4EndPoint::Parse("127.0.0.1", server.Port())));
    EXPECT_TRUE(client.IsConnected());

    auto r1 = client.Send("one\r\n");
    // The length is given because the text holds a zero byte, where a plain literal would end. The
    // five bytes are t, zero, o, CR and LF.
    auto r2 = client.Send(std::string("t\0o\r\n", 5));
    EXPECT_TRUE(r1.ok());
    EXPECT_EQ(r1.sent, 5u);
    EXPECT_EQ(r2.sent, 5u);
    ASSERT_TRUE(server.Accept());
    EXPECT_EQ(server.ReadLines(2), (std::vector<std::string>{"one", std::string("t\0o", 3)}));

    client.Close();
    EXPECT_FALSE(client.IsOpen());
    EXPECT_FALSE(client.IsConnected());
    client.Close();  // twice is harmless
    auto afterClose = client.Send("x");
    ASSERT_TRUE(afterClose.error);
    EXPECT_EQ(afterClose.sent, 0u);
    EXPECT_NE(afterClose.error->message.find("not open"), std::string::npos);
}

TEST(TcpClient, RefusedConnectionReportsTheSystemError) {
    int port;
    {
        LoopbackListener closed;
        port = closed.Port();
    }  // nothing listens there any more
    TcpClient client;
    ASSERT_FALSE(client.Create());
    auto error = client.Connect(*IPv4EndPoint::Parse("127.0.0.1", port));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, ECONNREFUSED);
    EXPECT_NE(error->message.find("Connection refused"), std::string::npos) << error->message;
    // A refused connection leaves the socket open but not connected.
    EXPECT_FALSE(client.IsConnected());
    EXPECT_TRUE(client.IsOpen());
}

TEST(TcpClient, OperationsOnAnUnopenedSocketFailWithAMessage) {
    TcpClient client;
    // In this test a true result means an error was returned.
    EXPECT_TRUE(client.SetSendTimeout(10));
    EXPECT_TRUE(client.Connect(*IPv4EndPoint::Parse("127.0.0.1", 9)));
    EXPECT_TRUE(client.Send("x").error);
    ASSERT_FALSE(client.Create());
    // The socket exists by now, so the negative time-out alone is the cause of this error.
    EXPECT_TRUE(client.SetSendTimeout(-5));
}

TEST(TcpClient, SendToAResetPeerFailsWithoutKillingTheProcess) {
    LoopbackListener server;
    TcpClient client;
    ASSERT_FALSE(client.Create());
    ASSERT_FALSE(client.Connect(*IPv4EndPoint::Parse("127.0.0.1", server.Port())));
    // Accepting comes first, because the reset acts on the accepted connection and does nothing
    // without one.
    ASSERT_TRUE(server.Accept());
    server.ResetConnection();
    // The reset is seen by the first send at the latest after a few tries.
    std::optional<net::SocketError> error;
    for (int i = 0; i < 50 && !error; ++i) error = client.Send("line\r\n").error;
    ASSERT_TRUE(error);
    // Which code appears depends on whether this send is the one that reports the reset or comes
    // after it. EPIPE normally comes with SIGPIPE, which ends a process by default, so reaching
    // this line is part of the test.
    EXPECT_TRUE(error->code == ECONNRESET || error->code == EPIPE) << error->message;
    EXPECT_FALSE(client.IsConnected());
}

TEST(TcpClient, SendTimeOutEndsASendThatCannotHandOverItsBytes) {
    LoopbackListener server(4096);
    TcpClient client;
    ASSERT_FALSE(client.Create());
    ASSERT_FALSE(client.SetSendTimeout(50));
    ASSERT_FALSE(client.Connect(*IPv4EndPoint::Parse("127.0.0.1", server.Port())));
    // The server never reads: a large enough send fills both buffers and waits out the time-out.
    const std::string big(16 * 1024 * 1024, 'x');
    auto result = client.Send(big);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->message, "send: timed out");
    // The count covers the bytes the kernel took before the time-out, so it stays below the full
    // 16777216.
    EXPECT_LT(result.sent, big.size());
    EXPECT_TRUE(client.IsConnected());  // a time-out leaves the connection usable
}
