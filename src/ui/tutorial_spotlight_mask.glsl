// The tutorial's spotlight: the copy of the screen shows clear where the mask is white and dims
// and softens everywhere else. `mask_texture` holds the holes, painted white on transparent.
uniform sampler2D mask_texture;

void main() {
    float hole = texture(mask_texture, SCREEN_UV).a;
    vec3 clear = texture(SCREEN_TEXTURE, SCREEN_UV).rgb;
    vec3 soft = vec3(0.0);
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j)
            soft += texture(SCREEN_TEXTURE, SCREEN_UV + vec2(float(i), float(j)) * SCREEN_PIXEL_SIZE * 2.0).rgb;
    }
    vec3 dim = soft / 25.0 * 0.32 + vec3(0.004, 0.009, 0.012) * 0.68;
    FRAG_COLOR = vec4(mix(dim, clear, hole), 1.0) * COLOR;
}
