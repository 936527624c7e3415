# Specials, stones and TNT: Play loads a save at the foot of a shaft whose top
# stone falls on the robot; a dig beside it drops another stone; TNT is placed
# and goes off, the energy bar, first aid kit, call for help and teleport home
# are used from the toolbar, and more specials are bought at the shop.
click 115 120
wait_s 4
shot crushed
key d; wait_s 0.3; key d; wait_s 0.3; key d; wait_s 0.3; key d; wait_s 3
shot second_stone
key m; wait_s 0.5; shot toolbar; key KP_5; wait_s 0.5
key Left; wait_s 0.4; key Left; wait_s 3
shot exploded
key m; wait_s 0.5; key KP_1; wait_s 1
key m; wait_s 0.5; key KP_2; wait_s 1
for _ in 1 2 3 4 5 6; do key s; wait_s 0.35; done
key m; wait_s 0.5; key KP_5; wait_s 0.5
key Up; wait_s 3
shot second_tnt
key m; wait_s 0.5; key KP_3; wait_s 4
shot called
key m; wait_s 0.5; key KP_4; wait_s 3
shot home
for _ in $(seq 24); do key a; wait_s 0.25; key a; wait_s 0.25; key Left; wait_s 0.4; done
for _ in 1 2 3 4; do key Right; wait_s 0.5; done
key e; wait_s 1.5
shot panel
key Tab; wait_s 0.3; key Tab; wait_s 0.3; key Tab; wait_s 0.3; key Return; wait_s 1.5
shot specials_screen
key Insert; wait_s 0.7; key KP_Add; wait_s 0.5; key Insert; wait_s 0.7
key KP_Add; wait_s 0.5; key KP_Add; wait_s 0.5; key Insert; wait_s 0.7
shot bought
key Escape; wait_s 1.5
