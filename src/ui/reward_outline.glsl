// An outline around the outer contour of a mask (0 outside the shape, any other value inside),
// drawn on a rectangle that reaches `padding` beyond the target on every side. With `animate` a
// bright glint travels around the shape and the line breathes; without it the line is still.
uniform sampler2D silhouette;
uniform vec2 target_size = vec2(100.0, 100.0);
uniform vec2 canvas_size = vec2(118.0, 118.0);
uniform float padding = 9.0;
uniform bool animate = true;

// One-channel masks arrive as (1, 1, 1, value): the shape is in alpha.
float inside_at(vec2 p) {
    vec2 uv = p / max(target_size, vec2(1.0));
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) return 0.0;
    return step(0.5, texture(silhouette, uv).a);
}

void main() {
    vec2 p = UV * canvas_size - vec2(padding);
    float here = inside_at(p);
    // How near the shape lies: rings of samples out to the padding, nearer rings weigh more.
    float reach = max(padding - 1.0, 1.0);
    float near = 0.0;
    for (int ring = 1; ring <= 4; ++ring) {
        float r = reach * float(ring) / 4.0;
        float weight = 1.0 - float(ring - 1) * 0.24;
        for (int i = 0; i < 12; ++i) {
            float a = 6.28318 * (float(i) + 0.5 * float(ring)) / 12.0;
            near = max(near, inside_at(p + vec2(cos(a), sin(a)) * r) * weight);
        }
    }
    float line = near * (1.0 - here);
    // A thin bright rim just inside the shape's edge ties the outline to it.
    float rim = 0.0;
    for (int i = 0; i < 8; ++i) {
        float a = 6.28318 * float(i) / 8.0;
        rim = max(rim, 1.0 - inside_at(p + vec2(cos(a), sin(a)) * 1.5));
    }
    rim *= here;

    vec3 gold = vec3(1.0, 0.78, 0.3);
    vec3 light = vec3(1.0, 0.96, 0.8);
    float glint = 0.0;
    float breathe = 1.0;
    if (animate) {
        vec2 centre = target_size * 0.5;
        float angle = atan(p.y - centre.y, p.x - centre.x) / 6.28318 + 0.5;
        float travel = fract(angle - TIME * 0.22);
        glint = 1.0 - smoothstep(0.0, 0.12, min(travel, 1.0 - travel));
        breathe = 0.78 + 0.22 * sin(TIME * 3.1);
    }
    float strength = clamp(line * 0.85 * breathe + glint * line * 0.5, 0.0, 1.0);
    float alpha = max(strength, rim * 0.75) * COLOR.a;
    vec3 rgb = mix(gold, light, clamp(glint + rim * 0.5, 0.0, 1.0));
    FRAG_COLOR = vec4(rgb, alpha);
}
