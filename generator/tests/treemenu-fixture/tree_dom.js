tree();
//#ifdef MENU_KEEP_VISIBLE
keepVisible();
//#endif
//#ifdef PLAY_SOUNDS
sounds();
//#endif
//#ifdef TREE_SYNCHRONIZATION
synchronization();
//#endif
//#ifdef TREE_DYNAMIC_UPDATE
dynamicUpdate();
//#endif
//#ifdef TREE_NO_DYNAMIC_UPDATE
noDynamicUpdate();
//#endif
//#ifdef TREE_SINGLE_FOLDER
singleFolder();
//#endif
//#ifdef TREE_COOKIES
cookies();
//#endif
