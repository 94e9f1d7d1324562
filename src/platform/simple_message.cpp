/*
 * Shows a caption and a text in a custom-type message dialog whose one button is OK.
 */
#include "platform/simple_message.h"

#include "platform/dialogs.h"

void MessageSimple(const std::string& titre, const std::string& texte) {
  t_DemandeDialogue request;
  request.message = texte;
  request.caption = titre;
  request.type = mtCustom;
  request.buttons = boutons(mbOK);
  dialogs().messageDlg(request);
}
