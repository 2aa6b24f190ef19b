/* Embeds the compiled resource image (orvandel.res) in the program as read-only data between the
   symbols orvandel_res_begin and orvandel_res_end. ORVANDEL_RES_FILE names the file. */
    .section .rodata
    .balign 4
    .global orvandel_res_begin
    .type orvandel_res_begin, %object
orvandel_res_begin:
    .incbin ORVANDEL_RES_FILE
    .global orvandel_res_end
    .type orvandel_res_end, %object
orvandel_res_end:
    .size orvandel_res_begin, orvandel_res_end - orvandel_res_begin

/* No executable stack. */
    .section .note.GNU-stack, "", %progbits
