// The program's static objects that the game defines beside its entry point.
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"

CUserData CurrentUser;
CUserListData UserList;
