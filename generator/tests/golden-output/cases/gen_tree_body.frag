@@< gen_tree_settings_dot.frag
@@< gen_tree_tail.frag
