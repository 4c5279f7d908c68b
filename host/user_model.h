#pragma once
// The database's users, as one model: accounts with a salted password hash (never the password),
// the role TARVO_USER, rights (NO_INSERT, NO_UPDATE, NO_DELETE) and the companies a user may work
// with (TARVO.USUARIO_EMPRESA). Every login and every right the host checks goes through here.

#include "db/session.h"

#include <QList>
#include <optional>

namespace host::users {

struct Direitos {
    std::optional<int> noInsert;
    std::optional<int> noUpdate;
    std::optional<int> noDelete;
};

// Creates the account, or gives an existing one a new password (a new salt and hash).
void criaUsuario(platform::db::Session& session, const QString& usuario, const QString& senha);
// The user's rights; replaces what was there.
void defineDireitos(platform::db::Session& session, const QString& usuario, const Direitos& direitos);
// The companies the user may work with; replaces what was there.
void defineEmpresas(platform::db::Session& session, const QString& usuario, const QList<int>& empresas);

// Throws Oracle's logon error unless the account exists, is open and the password matches.
void confereLogin(platform::db::Session& session, const QString& usuario, const QString& senha);

// Installs the login check on every session opened from now on.
void installLoginCheck();

// TARVO.PKG_TARVO.GET_NO_INSERT / GET_NO_UPDATE / GET_NO_DELETE over the session user's rights.
void registerRightsRoutines(platform::db::RoutineRegistry& registry);

}  // namespace host::users
