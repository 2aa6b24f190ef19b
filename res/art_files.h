/* The artwork, listed once: every file that artgen draws, in the order the resource script
   compiles them. Read by orvandel.rc (the resources), res/CMakeLists.txt (the files the build
   expects) and res/artgen/ArtCatalogue.cpp (the recipes), each with its own meaning of:
     ORVANDEL_ART(resource id, resource type, "file", recipe)  a file compiled into the program
     ORVANDEL_ART_ONLY("file", recipe)                          a file drawn for the tests only
   where `recipe` is the artgen function that draws the file's bytes. No include guard: each
   reader includes it once with its own definitions. */

ORVANDEL_ART(IDI_PROGRAM, ICON, "orvandel.ico", DrawProgramIcon)
ORVANDEL_ART(IDI_LARGE_WINDOW_ICON, ICON, "orvandel-48.ico", DrawLargeWindowIcon)
ORVANDEL_ART(IDC_BLANK_CURSOR, CURSOR, "blank.cur", DrawBlankCursor)

ORVANDEL_ART(IDB_TYPE1, BITMAP, "134.bmp", DrawType1Sheet)
ORVANDEL_ART(IDB_TYPE2, BITMAP, "141.bmp", DrawType2Sheet)
ORVANDEL_ART(IDB_TYPE3, BITMAP, "146.bmp", DrawType3Sheet)
ORVANDEL_ART(IDB_TYPE4, BITMAP, "149.bmp", DrawType4Sheet)
ORVANDEL_ART(IDB_PREVIEW_CRAFT, BITMAP, "151.bmp", DrawPreviewCraftSheet)
ORVANDEL_ART(IDB_STARS, BITMAP, "148.bmp", DrawStarSheet)
ORVANDEL_ART(IDB_STILL_TYPE2, BITMAP, "140.bmp", DrawStillType2)
ORVANDEL_ART(IDB_STILL_TYPE1, BITMAP, "142.bmp", DrawStillType1)
ORVANDEL_ART(IDB_STILL_TYPE3, BITMAP, "143.bmp", DrawStillType3)
ORVANDEL_ART(IDB_STILL_TYPE4, BITMAP, "150.bmp", DrawStillType4)
ORVANDEL_ART(IDB_LOGO, BITMAP, "154.bmp", DrawLogo)

/* The logo once more without compression, for checking the encoded copy against. */
ORVANDEL_ART_ONLY("154-plain.bmp", DrawPlainLogo)
