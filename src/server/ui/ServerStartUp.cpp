/*
 * Starts the listener on the given port. On failure it shows an error built from the port, whether
 * the address was already in use, and the listener's own error text.
 */
#include "server/ui/ServerStartUp.h"

#include "server/ServerTexts.h"
#include "server/StationListener.h"
#include "widgets/PromptService.h"

namespace quilmar {

bool OpenListener(TStationListener& listener, quint16 port, PromptService& prompts) {
    if (listener.listen(port)) {
        return true;
    }
    prompts.showMessage(
        PromptIcon::Error,
        ListenFailureText(port, listener.serverError() == QAbstractSocket::AddressInUseError,
                          listener.errorString()));
    return false;
}

}  // namespace quilmar
