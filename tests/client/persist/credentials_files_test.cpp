#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "client/persist/credentials.hpp"
#include "client/persist/file_io.hpp"
#include "client/persist/paths.hpp"
#include "client/support/persist_env.hpp"

namespace vandel::persist {
namespace {

using kemu::base::Secret;
using testing::LogCapture;
using testing::read_file;
using testing::write_file;

// Without a session bus every secret goes to its owner-only file.
class Credentials : public testing::TempConfigHome {};

unsigned mode_of(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

TEST_F(Credentials, ReadsTheKeyFormAndTheOlderForm) {
    struct Case {
        std::string text;
        std::optional<SavedLogin> login;
    };
    const Case cases[] = {
        {"save_account=1\nsave_password=0\naccount=42\npassword=pw\n", SavedLogin{"42", Secret(""), true, false}},
        {"save_account=0\nsave_password=1\naccount=42\npassword=pw\n", SavedLogin{"", Secret(""), false, false}},
        {"save_account=1\nsave_password=1\naccount= 42\npassword=p=w \r\n", SavedLogin{" 42", Secret("p=w "), true, true}},
        {"account=1\nsave_account=1\naccount=2\nsave_password=1\n", SavedLogin{"2", Secret(""), true, true}},
        {"save_account=1\nsave_password=true\naccount=\n", SavedLogin{"", Secret(""), true, false}},
        {"  42  \n  secret \n", SavedLogin{"42", Secret("secret"), true, true}},
        {"42", SavedLogin{"42", Secret(""), true, true}},
        // The key form cut inside its first key is no account of the older form.
        {"save_acc", std::nullopt},
        {"   \npw\n", std::nullopt},
        {"", std::nullopt},
    };
    const fs::path path = config / "credentials.cfg";
    for (const auto& c : cases) {
        write_file(path, c.text);
        EXPECT_EQ(load_login_from(path), c.login) << c.text;
    }
    EXPECT_EQ(load_login_from(config / "missing.cfg"), std::nullopt);
}

TEST_F(Credentials, WritesOnlyWhatTheFlagsKeep) {
    struct Case {
        SavedLogin login;
        std::string text;
    };
    const Case cases[] = {
        {{"42", Secret("pw"), true, true}, "save_account=1\nsave_password=1\naccount=42\npassword=pw\n"},
        {{"42", Secret("pw"), true, false}, "save_account=1\nsave_password=0\naccount=42\n"},
        {{"42", Secret("pw"), false, true}, "save_account=0\nsave_password=0\n"},
        {{"", Secret(""), false, false}, "save_account=0\nsave_password=0\n"},
        // A line break in a value cannot forge another key.
        {{"42\nsave_password=1", Secret("p\nw"), true, false}, "save_account=1\nsave_password=0\naccount=42save_password=1\n"},
    };
    for (const auto& c : cases) {
        save_login(c.login);
        EXPECT_EQ(read_file(credentials_path()), c.text);
    }
}

TEST_F(Credentials, FileIsOwnerOnlyWhateverWasThereBefore) {
    ::umask(0);
    write_file(credentials_path(), "old\n");
    ::chmod(credentials_path().c_str(), 0666);
    write_file(tmp_sibling(credentials_path()), "stale");  // left behind by a crash, readable by all
    ::chmod(tmp_sibling(credentials_path()).c_str(), 0666);
    save_login({"42", Secret("pw"), true, true});
    ::umask(022);
    EXPECT_EQ(mode_of(credentials_path()), 0600u);
    EXPECT_FALSE(fs::exists(tmp_sibling(credentials_path())));
}

// Killed at any moment, the writer leaves the old or the new file, and whatever it was writing is
// already owner-only: the mode is set when the file is created, before its first byte.
TEST_F(Credentials, KilledWriterNeverExposesThePassword) {
    ::umask(0);
    const std::string big(512 * 1024, 'p');
    save_login({"42", Secret("small"), true, true});
    const std::string old_text = read_file(credentials_path());
    const std::string new_text = "save_account=1\nsave_password=1\naccount=42\npassword=" + big + "\n";
    for (int round = 0; round < 12; ++round) {
        fs::remove(tmp_sibling(credentials_path()));  // so that the wait below sees this writer's own file
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) save_login({"42", Secret(big), true, true});
        }
        testing::kill_while_writing(child, tmp_sibling(credentials_path()), round);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        const std::string now = read_file(credentials_path());
        ASSERT_TRUE(now == old_text || now == new_text) << now.size() << " bytes in round " << round;
        EXPECT_EQ(mode_of(credentials_path()), 0600u);
        if (fs::exists(tmp_sibling(credentials_path()))) {
            EXPECT_EQ(mode_of(tmp_sibling(credentials_path())), 0600u) << "round " << round;
        }
    }
    ::umask(022);
}

TEST_F(Credentials, UnreadableFileIsMovedAsideNotLost) {
    write_file(credentials_path(), "save_account=1\naccount=J\xF6rg\n");  // not UTF-8
    LogCapture log;
    EXPECT_EQ(load_login_from(credentials_path()), std::nullopt);
    EXPECT_TRUE(log.contains("warning credentials: unreadable, moved aside e=")) << log.text();
    EXPECT_EQ(read_file(config / "credentials.cfg.bad"), "save_account=1\naccount=J\xF6rg\n");
}

TEST_F(Credentials, FailedSaveIsLoggedAndKeepsTheOldFile) {
    write_file(credentials_path(), "save_account=0\nsave_password=0\n");
    fs::create_directories(tmp_sibling(credentials_path()) / "x");
    LogCapture log;
    save_login({"42", Secret("pw"), true, true});
    EXPECT_TRUE(log.contains("error credentials: save failed e=")) << log.text();
    EXPECT_EQ(read_file(credentials_path()), "save_account=0\nsave_password=0\n");
}

TEST_F(Credentials, ServerAddressFallsBackPerLine) {
    struct Case {
        std::string text;
        ServerAddress address;
    };
    const Case cases[] = {
        {"", {"127.0.0.1", "7171"}},
        {"10.0.0.5\n", {"10.0.0.5", "7171"}},
        {" 10.0.0.5 \r\n 7272 \r\n", {"10.0.0.5", "7272"}},
        {"\n7272\n", {"127.0.0.1", "7272"}},
        {"10.0.0.5\nnot a port\nextra\n", {"10.0.0.5", "not a port"}},
        {"10.0.0.\xFF\n7272\n", {"127.0.0.1", "7171"}},  // not UTF-8: the defaults
    };
    const fs::path path = config / "server.cfg";
    for (const auto& c : cases) {
        write_file(path, c.text);
        EXPECT_EQ(load_server_config(path), c.address) << c.text;
    }
    EXPECT_EQ(load_server_config(config / "missing.cfg"), (ServerAddress{"127.0.0.1", "7171"}));
}

bool is_lower_hex_id(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(Credentials, DeviceIdIsKeptWhenValidAndRedrawnOtherwise) {
    const fs::path path = config / "device.id";
    write_file(path, "0123456789ABCDEF0123456789ABCDEF\n");
    EXPECT_EQ(device_id(), "0123456789ABCDEF0123456789ABCDEF");

    for (const std::string& bad : {std::string(31, 'a'), std::string(31, 'a') + "g", std::string(33, 'a')}) {
        write_file(path, bad);
        const std::string id = device_id();
        EXPECT_TRUE(is_lower_hex_id(id)) << id;
        EXPECT_EQ(read_file(path), id);  // no line feed
        EXPECT_EQ(mode_of(path), 0600u);
        EXPECT_EQ(device_id(), id);
    }

    // What stood there is kept aside, each under its own name.
    EXPECT_EQ(read_file(fs::path(path) += ".bad"), std::string(31, 'a'));
    EXPECT_EQ(read_file(fs::path(path) += ".bad.2"), std::string(33, 'a'));

    // A file that can be neither read nor moved aside is not written over: every call draws another id.
    fs::remove(path);
    for (const char* copy : {".bad", ".bad.1", ".bad.2"}) fs::remove(fs::path(path) += copy);
    fs::create_directories(path / "x");
    testing::block_set_aside_names(path);
    LogCapture log;
    const std::string first = device_id();
    EXPECT_TRUE(is_lower_hex_id(first));
    EXPECT_TRUE(log.contains("warning device id: unreadable, left untouched for this session e=")) << log.text();
    EXPECT_TRUE(log.contains("warning device id: could not keep it; the next start draws another e=")) << log.text();
    EXPECT_NE(device_id(), first);
    EXPECT_TRUE(fs::is_directory(path / "x"));
}

TEST_F(Credentials, StoreTokensBelongToNumericAccountsOnly) {
    ::umask(0);
    save_store_token(" 42 ", Secret("tok"));
    ::umask(022);
    const fs::path file = config / "store-42.token";
    EXPECT_EQ(read_file(file), "tok");
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(load_store_token("42"), Secret("tok"));

    write_file(file, "  tok2 \n");
    EXPECT_EQ(load_store_token(" 42"), Secret("tok2"));
    // A blank file holds no token; its writer never writes one, so it is kept aside.
    write_file(file, " \n");
    EXPECT_EQ(load_store_token("42"), std::nullopt);
    EXPECT_EQ(read_file(fs::path(file) += ".bad"), " \n");
    save_store_token("42", Secret("tok"));

    save_store_token("a42", Secret("x"));
    save_store_token("", Secret("x"));
    save_store_token("../42", Secret("x"));
    EXPECT_EQ(load_store_token("a42"), std::nullopt);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(config)) files += entry.path().extension() == ".token";
    EXPECT_EQ(files, 1u);  // only store-42.token

    save_store_token("42", std::nullopt);
    EXPECT_FALSE(fs::exists(file));
    save_store_token("7", std::nullopt);  // nothing to forget: silent
}

TEST_F(Credentials, FailedTokenSaveIsAWarning) {
    fs::create_directories(config / "store-42.tmp" / "x");
    LogCapture log;
    save_store_token("42", Secret("tok"));
    EXPECT_TRUE(log.contains("warning store: could not keep the session e=")) << log.text();
}

}  // namespace
}  // namespace vandel::persist
