/*
 * Runs the program under a small session manager and leads it through a checkpoint, a save for
 * shutdown and the final order to die. SessionManager listens on ICE sockets, and Qt socket
 * notifiers drive it, so the libSM callbacks run while the test spins the event loop in its QTRY
 * macros. The callbacks leave what they learn in public fields, which the test polls. The manager
 * has to exist before the program starts, because its address travels in the environment.
 */
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <vector>

// Last: the X11 headers define Bool, Status, True and False as macros.
#include <X11/SM/SMlib.h>

namespace {

// Accepting a host here lets the client in without an authentication cookie, so the prefix check
// limits that to connections from this machine: "local/..." passes, "tcp/..." does not.
Bool local_only(char* host)
{
    return QByteArray(host).startsWith("local/");
}

// A session manager of its own for the one program that the test starts: it speaks the X
// session protocol over a local socket and notes what the program answers.
class SessionManager {
public:
    SessionManager()
    {
        char error[256] = "";
        // `this` comes back to new_client as its `self`, so the object must stay at one address.
        // QFAIL only returns from the constructor; the test notices a failure by the empty
        // address.
        if (!SmsInitialize("Mirabund test", "1", new_client, this, local_only, sizeof error, error))
            QFAIL(error);
        // The default handler ends the process when a connection breaks, which would take the test
        // down as soon as the program goes away. With an empty one, IceProcessMessages returns an
        // error instead.
        IceSetIOErrorHandler([](IceConn) {});
        if (!IceListenForConnections(&listener_count, &listeners, sizeof error, error))
            QFAIL(error);
        for (int i = 0; i < listener_count; ++i) {
            IceSetHostBasedAuthProc(listeners[i], local_only);
            char* name = IceGetListenConnectionString(listeners[i]);
            // Other transports stay open but get no notifier, so nobody is accepted there. With
            // several local sockets each is watched, and the address of the last one is kept.
            if (QByteArray(name).startsWith("local/")) {
                address = QString::fromLocal8Bit(name);
                QObject::connect(watch(IceGetListenConnectionNumber(listeners[i])), &QSocketNotifier::activated,
                                 [listener = listeners[i], this] { accept(listener); });
            }
            std::free(name);
        }
    }

    ~SessionManager()
    {
        // The notifiers go first, since the next call closes the descriptors that they watch.
        notifiers.clear();
        IceFreeListenObjs(listener_count, listeners);
    }

    QString address; // for SESSION_MANAGER
    SmsConn client = nullptr; // the program, once registered
    QList<bool> saves; // the success of each save, in order
    bool asked_to_interact = false;
    // -1 means that no hint has arrived; it differs from all the SmRestart values.
    int restart_hint = -1;

private:
    // The vector owns the notifier. The returned pointer survives later growth, because only the
    // unique_ptr moves, not the object behind it.
    QSocketNotifier* watch(int socket)
    {
        notifiers.push_back(std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read));
        return notifiers.back().get();
    }

    void accept(IceListenObj listener)
    {
        IceAcceptStatus status;
        IceConn connection = IceAcceptConnection(listener, &status);
        if (!connection)
            return;
        QSocketNotifier* notifier = watch(IceConnectionNumber(connection));
        // The handshake is still pending when the connection is accepted; the messages handled
        // here complete it and later lead to the callbacks below.
        QObject::connect(notifier, &QSocketNotifier::activated, [connection, notifier] {
            if (IceProcessMessages(connection, nullptr, nullptr) != IceProcessMessagesSuccess) {
                // Disabled rather than destroyed, because this lambda is running from the
                // notifier's own signal.
                notifier->setEnabled(false);
                IceCloseConnection(connection);
            }
        });
    }

    // The mask below declares all callbacks as set, so each one needs a function, even where the
    // body is empty. Returning 1 accepts the client.
    static Status new_client(SmsConn, SmPointer self, unsigned long* mask, SmsCallbacks* callbacks, char**)
    {
        *callbacks = {};
        callbacks->register_client = {register_client, self};
        // The request is only noted and never granted, so a program that waits for permission gets
        // none.
        callbacks->interact_request
            = {[](SmsConn, SmPointer manager, int) { static_cast<SessionManager*>(manager)->asked_to_interact = true; },
               self};
        callbacks->interact_done = {[](SmsConn, SmPointer, Bool) {}, self};
        callbacks->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}, self};
        // Granted at once: with a single client there are no others whose first phase must finish
        // before.
        callbacks->save_yourself_phase2_request
            = {[](SmsConn connection, SmPointer) { SmsSaveYourselfPhase2(connection); }, self};
        callbacks->save_yourself_done = {[](SmsConn, SmPointer manager, Bool success) {
                                             static_cast<SessionManager*>(manager)->saves.append(success);
                                         },
                                         self};
        // SmsCleanUp releases the connection, so `client` must not be used after this; the test's
        // last use of it is SmsDie.
        callbacks->close_connection = {[](SmsConn connection, SmPointer, int count, char** reasons) {
                                           SmFreeReasons(count, reasons);
                                           SmsCleanUp(connection);
                                       },
                                       self};
        callbacks->set_properties = {set_properties, self};
        callbacks->delete_properties = {[](SmsConn, SmPointer, int count, char** names) {
                                            for (int i = 0; i < count; ++i)
                                                std::free(names[i]);
                                            std::free(names);
                                        },
                                        self};
        // Properties are not stored, so the answer is an empty list.
        callbacks->get_properties
            = {[](SmsConn connection, SmPointer) { SmsReturnProperties(connection, 0, nullptr); }, self};
        *mask = ~0UL;
        return 1;
    }

    // Hands out a fresh ID whether or not the client brought an old one; free accepts the null of
    // a first registration. Setting `client` ends the test's first wait.
    static Status register_client(SmsConn connection, SmPointer self, char* previous_id)
    {
        std::free(previous_id);
        char* id = SmsGenerateClientID(connection);
        const Status replied = SmsRegisterClientReply(connection, id);
        std::free(id);
        static_cast<SessionManager*>(self)->client = connection;
        return replied;
    }

    static void set_properties(SmsConn, SmPointer self, int count, SmProp** properties)
    {
        for (int i = 0; i < count; ++i) {
            const SmProp& property = *properties[i];
            // The hint is a single byte, so it is read as one before SmFreeProperty releases the
            // value.
            if (QByteArray(property.name) == SmRestartStyleHint && property.num_vals == 1)
                static_cast<SessionManager*>(self)->restart_hint = *static_cast<unsigned char*>(property.vals[0].value);
            SmFreeProperty(properties[i]);
        }
        std::free(properties);
    }

    int listener_count = 0;
    IceListenObj* listeners = nullptr;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
};

} // namespace

class TstSession : public QObject {
    Q_OBJECT

private slots:
    void ends_with_the_session();
};

// The program agrees to the end of the session without asking, keeps running through a mere
// checkpoint, is not to be started again with the next session, and ends when told to.
void TstSession::ends_with_the_session()
{
    SessionManager manager;
    QVERIFY(!manager.address.isEmpty());
    // Declared after the manager and so destroyed before it: when a check fails early, QProcess
    // kills the program while the sockets still exist.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SESSION_MANAGER", manager.address);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QFileInfo(MIRABUND_PROGRAM).path());
    program.start(MIRABUND_PROGRAM, {});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(manager.client, 20000);

    // The first False makes this a checkpoint without shutdown. SmInteractStyleAny permits
    // questions, so their absence is the program's own choice.
    SmsSaveYourself(manager.client, SmSaveBoth, False, SmInteractStyleAny, False);
    // Comparing the whole list also catches a save reported as failed or reported twice.
    QTRY_COMPARE_WITH_TIMEOUT(manager.saves, QList<bool>{true}, 20000);
    // A client that has saved waits for the manager's word, and this lets it carry on before the
    // next request.
    SmsSaveComplete(manager.client);

    SmsSaveYourself(manager.client, SmSaveBoth, True, SmInteractStyleAny, False);
    QTRY_COMPARE_WITH_TIMEOUT(manager.saves, (QList<bool>{true, true}), 20000);
    QVERIFY(!manager.asked_to_interact);
    QCOMPARE(manager.restart_hint, SmRestartNever);
    // Agreeing to the shutdown must not end the program yet; that is left to the Die message.
    QCOMPARE(program.state(), QProcess::Running);

    SmsDie(manager.client);
    QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 20000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(TstSession)
#include "tst_session.moc"
